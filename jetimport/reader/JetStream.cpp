/*
 * Encodes and decodes the frames and values of the layout the helper uses to send data to the
 * importer. frame builds one whole frame. prepare must be applied to every QDataStream on both
 * sides before use, so that the Qt stream version and the byte order agree. writeValue and
 * readValue mirror each other: a kind byte, then text, an integer or a real, according to the
 * kind.
 */
#include "jetimport/reader/JetStream.h"
#include <QtEndian>

namespace jet::stream {

QByteArray frame(Tag tag, const QByteArray& payload) {
    QByteArray out;
    out.reserve(kHeaderSize + payload.size());
    out.append(char(tag));
    // The length is the payload size as 32-bit little-endian. For example, 300 bytes is written as
    // 2C 01 00 00.
    const quint32 n = qToLittleEndian(quint32(payload.size()));
    out.append(reinterpret_cast<const char*>(&n), 4);
    out.append(payload);
    return out;
}

void prepare(QDataStream& s) {
    s.setVersion(QDataStream::Qt_6_0);
    s.setByteOrder(QDataStream::LittleEndian);
}

void writeValue(QDataStream& s, const Value& v) {
    s << quint8(v.kind);
    switch (v.kind) {
    // Null sends only its kind byte.
    case Value::Kind::Null: break;
    case Value::Kind::Text:
    case Value::Kind::Decimal: s << v.text; break;
    case Value::Kind::Integer: s << v.integer; break;
    case Value::Kind::Real: s << v.real; break;
    }
}

Value readValue(QDataStream& s) {
    quint8 kind = 0;
    s >> kind;
    Value v;
    switch (Value::Kind(kind)) {
    case Value::Kind::Null: break;
    case Value::Kind::Text: v.kind = Value::Kind::Text; s >> v.text; break;
    case Value::Kind::Decimal: v.kind = Value::Kind::Decimal; s >> v.text; break;
    case Value::Kind::Integer: v.kind = Value::Kind::Integer; s >> v.integer; break;
    case Value::Kind::Real: v.kind = Value::Kind::Real; s >> v.real; break;
    // An unknown kind marks the stream corrupt rather than throwing and returns a Null value; the
    // reader's check turns this into an Error.
    default: s.setStatus(QDataStream::ReadCorruptData);
    }
    return v;
}

} // namespace jet::stream
