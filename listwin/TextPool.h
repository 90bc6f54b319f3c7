#pragma once
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

namespace listwin {

// Each distinct text is made once and shared by every cell that shows it:
// a year's list repeats the same categories, purposes, dates and amounts
// tens of thousands of times, and a shared text costs no allocation.
class TextPool {
public:
    // The text of UTF-8 bytes.
    const QString& text(std::string_view bytes);
    // The text that make() gives for bytes, made at the first request only.
    template <class Make>
    const QString& text(std::string_view bytes, Make make) {
        auto it = map_.find(bytes);
        if (it == map_.end()) it = map_.emplace(std::string(bytes), make(bytes)).first;
        return it->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> map_;
};

} // namespace listwin
