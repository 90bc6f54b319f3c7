#pragma once
#include "jetimport/reader/JetValue.h"
#include <QByteArray>
#include <QDataStream>

// The rows of a Jet file as the reading helper sends them to the importer:
// frames of [tag byte][payload length, 4 bytes little-endian][payload], the
// payload written with QDataStream. The first frame says which version of
// this layout follows; a reader refuses any other.
namespace jet::stream {

constexpr quint32 kVersion = 1;
constexpr char kMagic[] = "KJET";
constexpr int kHeaderSize = 5;
// Far beyond any row of a ledger; a longer frame means a broken stream.
constexpr quint32 kMaxPayload = 64u * 1024 * 1024;

enum Tag : char {
    Hello = 'H',  // kMagic, version
    Tables = 'L', // file version (3 or 4), the names of its user tables
    Table = 'T',  // name, row count recorded, columns (name, type, size)
    Row = 'R',    // the values of one row, in column order
    End = 'E',    // the table just sent has no more rows
    Failed = 'X', // error kind, table name, English detail: the last frame
    Done = 'D',   // everything asked for was sent
};

QByteArray frame(Tag tag, const QByteArray& payload);

// QDataStream set to the layout's fixed settings.
void prepare(QDataStream& s);

void writeValue(QDataStream& s, const Value& v);
Value readValue(QDataStream& s);

} // namespace jet::stream
