// Icons from the compiled-in resources.
#include "viewer/bars/icons.h"

namespace znl {

QIcon projectIcon(const char* name) { return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))); }

} // namespace znl
