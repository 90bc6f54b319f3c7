/*
 * Prepares a parsed statement for import into one tab. Rows become store::StatementLine values.
 * The store matches them against what the tab already holds and suggests categories for their
 * texts. The results are joined back by row position into PreviewRow values, with each row's
 * checked state and a readable state label. rememberedMappings adapts the ledger's stored mapping
 * text into the MappingLookup that findColumns uses.
 */
#include "statements/Preview.h"

namespace statements {

MappingLookup rememberedMappings(db::Connection& c) {
    // The lambda keeps a reference to the connection, so the connection must outlive the lookup.
    // Text that Mapping::fromText cannot read counts as nothing remembered.
    return [&c](const QString& key) -> std::optional<Mapping> {
        const std::optional<QString> text = store::rememberedMapping(c, key);
        return text ? Mapping::fromText(*text) : std::nullopt;
    };
}

QList<store::StatementLine> linesOf(const QList<Row>& rows) {
    QList<store::StatementLine> out;
    out.reserve(rows.size());
    for (const Row& r : rows) out << store::StatementLine{r.date, r.text, r.amount};
    return out;
}

QList<PreviewRow> previewRows(db::Connection& c, const QString& tab, const Statement& s, int days) {
    const QList<store::StatementLine> lines = linesOf(s.rows);
    const QList<int> occ = store::occurrences(lines);
    const QList<store::LineMatch> matches = store::matchStatement(c, tab, s.key, lines, days);
    const QStringList allowed = store::importCategories(c, tab);
    QStringList texts;
    texts.reserve(s.rows.size());
    for (const Row& r : s.rows) texts << r.text;
    const QStringList suggested = store::suggestCategories(c, tab, texts, allowed);
    QList<PreviewRow> out;
    out.reserve(s.rows.size());
    for (int i = 0; i < s.rows.size(); ++i) {
        // occ, matches and suggested are read by the same index i as s.rows.
        PreviewRow p{s.rows[i], {}, matches[i], occ[i], s.rows[i].checked};
        // A category from the file is kept only if the tab allows it. Otherwise the suggestion is
        // used, which may be empty.
        p.category = allowed.contains(s.rows[i].category) ? s.rows[i].category : suggested[i];
        // Rows already recorded or imported start unchecked, whatever the file's own default.
        if (p.match.state != store::LineState::New) p.checked = false;
        out << p;
    }
    return out;
}

QString stateText(const PreviewRow& r) {
    switch (r.match.state) {
    case store::LineState::Recorded:
        return QStringLiteral("記帳済み");
    case store::LineState::Imported:
        return QStringLiteral("取込済み");
    case store::LineState::New:
        break;
    }
    // For a new row, its reason for starting unchecked is shown in place of 新規.
    return r.row.why.isEmpty() ? QStringLiteral("新規") : r.row.why;
}

} // namespace statements
