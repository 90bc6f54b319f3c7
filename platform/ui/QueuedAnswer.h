#pragma once
#include <QString>
#include <deque>
#include <optional>

namespace ui {

// A file dialog's answers decided in advance: takes the next one, when there
// is one, into answer (a file name, or nothing for a cancel).
inline bool takeQueuedAnswer(std::deque<std::optional<QString>>& queue, std::optional<QString>& answer) {
    if (queue.empty()) return false;
    // Read apart: copying the optional whole trips a false warning of g++ 12.
    const bool cancelled = !queue.front().has_value();
    const QString name = queue.front().value_or(QString());
    queue.pop_front();
    answer = cancelled ? std::nullopt : std::optional<QString>(name);
    return true;
}

} // namespace ui
