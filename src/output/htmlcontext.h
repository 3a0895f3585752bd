#pragma once

#include <QList>
#include <QStringView>

#include "catalogue/big5.h"

namespace vantelle::output {

// From `start` on (up to the next span), a character Big5 cannot hold is written as
// `reference`.
struct ReferenceSpan
{
    qsizetype start = 0;
    big5::Reference reference = big5::Reference::Html;

    bool operator==(const ReferenceSpan &) const = default;
};

// Splits code into the parts where a character reference would show literally: the
// content of <script> elements that hold script (\u{...}) and of <style> elements (CSS
// escapes). Everything else, text, attribute values, comments and whatever the scan
// cannot classify, keeps "&#N;". The scan follows the browser's tokenizer as far as that
// matters: tags with quoted attribute values, comments, the end of raw text elements and
// the comment escapes inside scripts. The first span starts at 0; a span never starts
// inside a CR LF.
QList<ReferenceSpan> referenceSpans(QStringView code);

} // namespace vantelle::output
