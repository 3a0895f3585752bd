#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace vantelle {

// Catalogues copied from Windows spell names in any letter case (MENU/, 001.BOS,
// Slide1.PNG). A name that is missing as written is taken in another case when exactly
// one entry of its folder matches it without regard to case; with none or several the
// name stays as written, and the caller's own rules for a missing file apply.

// The entry of `entries` that stands for `name`: `name` itself when present, else the one
// entry equal to it without regard to case, else empty.
QString matchNoCase(const QStringList &entries, QStringView name);

// `relative` (parts separated by '/') under `root`, each part matched as above. `root`
// itself is taken as it is. Only folders whose exact name is missing are listed.
QString findNoCase(const QString &root, QStringView relative);

// A full path whose last part alone may differ in case.
QString findFileNoCase(const QString &path);

} // namespace vantelle
