// The URL opener interface's one out-of-line member, so its type information lives in one place.
#include "platform/devices/UrlOpener.h"

namespace lh {

UrlOpener::~UrlOpener() = default;

}  // namespace lh
