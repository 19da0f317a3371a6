// Easing curves for tweens: how a move, path or scale spreads its change over its duration.
#pragma once

namespace lh {

// The shape of a tween's progress over time. Out-curves start fast and settle; In-curves start slow;
// OutBack overshoots the target a little before settling; OutBounce lands like a dropped ball.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    OutElastic
};

// The eased progress for a linear progress t in [0, 1] (values outside are clamped). The result is 0
// at t = 0 and 1 at t = 1; Back and Elastic curves pass outside [0, 1] on the way. An ease value that
// names no curve (a bad number in a scene file) reads as Linear.
float EaseValue(Ease ease, float t);

}  // namespace lh
