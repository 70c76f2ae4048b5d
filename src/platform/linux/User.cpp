#include "platform/Platform.h"

#include <unistd.h>

namespace dayloom {

QString userKey()
{
    return QString::number(::getuid());
}

} // namespace dayloom
