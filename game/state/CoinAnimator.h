// The coin burst that flies earnings to the cash counter.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/tween/Ease.h"

namespace lh {

// Makes `maxCoins` coins once, when it starts, and flies up to 30 of the resting ones from `startpos`
// to `targetPosition` per burst. A coin in flight is not reused until it has landed, so a burst while
// another is in the air flies only what is at rest.
class CoinAnimator : public Component {
    LH_COMPONENT(CoinAnimator, Component)
  public:
    // Most coins one burst machine makes.
    static constexpr int kMaxCoins = 256;

    Ref<SceneObject> targetPosition;  // where the coins fly to: the counter
    Ref<SceneObject> startpos;        // where they start

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<CoinAnimator>& t);
    // Makes the coins, once.
    void Start() override;
    // One burst of coins.
    void Animate();
    // Coins at rest now, ready to fly.
    int CoinsAtRest() const { return _restingCount; }

  private:
    // The coin at the head of the queue, taken out; null when none rests.
    SceneObject* TakeCoin();
    // A landed coin goes back to the tail.
    void ReturnCoin(SceneObject* coin);

    int maxCoins = 0;                     // coins made when the object starts
    Ref<SceneObject> animatedCoinPrefab;  // the coin copied
    float minAnimDuration = 0.5f;         // s, shortest flight
    float maxAnimDuration = 1.0f;         // s, longest flight
    Ease easeType = Ease::Linear;         // the easing of every flight
    float spread = 1.0f;                  // m, largest sideways offset of a coin's start

    // The queue of coins at rest: a ring over `coinsQueue`, sized once so a burst allocates nothing.
    std::vector<Ref<SceneObject>> coinsQueue;
    int _restingHead = 0;
    int _restingCount = 0;
};

}  // namespace lh
