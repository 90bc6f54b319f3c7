#pragma once
#include <QString>

// How typed text is matched against names and purposes: full- and
// half-width forms alike (ＡＢＣ, ｶﾀｶﾅ), katakana as hiragana, letter case
// ignored. "ｽｰﾊﾟｰ", "スーパー" and "すーぱー" all fold to the same text.
QString foldForMatch(const QString& text);
