// The audio backend interface's one out-of-line member, so its type information lives in one place.
#include "platform/audio/AudioBackend.h"

namespace lh {

AudioBackend::~AudioBackend() = default;

}  // namespace lh
