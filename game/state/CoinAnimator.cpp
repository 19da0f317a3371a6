// Making the coins once, flying them in bursts and taking them back when they land.
#include "game/state/CoinAnimator.h"

#include "platform/core/Cues.h"
#include "platform/core/TypeBuilder.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"

namespace lh {

LH_DEFINE_COMPONENT(CoinAnimator)

namespace {
// However many coins rest, one burst tries this many.
constexpr int kCoinsPerBurst = 30;
}  // namespace

void CoinAnimator::Describe(TypeBuilder<CoinAnimator>& t) {
    t.Field("maxCoins", &CoinAnimator::maxCoins)
        .Field("animatedCoinPrefab", &CoinAnimator::animatedCoinPrefab)
        .Field("minAnimDuration", &CoinAnimator::minAnimDuration)
        .Field("maxAnimDuration", &CoinAnimator::maxAnimDuration)
        .Field("easeType", &CoinAnimator::easeType)
        .Field("spread", &CoinAnimator::spread)
        .Field("targetPosition", &CoinAnimator::targetPosition)
        .Field("startpos", &CoinAnimator::startpos)
        .Method("Animate", &CoinAnimator::Animate)
        .Method("CoinsAtRest", &CoinAnimator::CoinsAtRest);
}

void CoinAnimator::Start() {
    // Its coins are the scene's stand-in for the coins a front end flies itself.
    Cues::Raise(GetWorld(), Cue::EffectStarted("Coins", &GameObject()));
    coinsQueue.clear();
    _restingHead = 0;
    _restingCount = 0;
    const SceneObject* prefab = animatedCoinPrefab.Get();
    if (prefab == nullptr) {
        if (maxCoins > 0)
            LogError("coin burst " + GameObject().Path() + " has no animatedCoinPrefab to copy");
        return;
    }
    // Every coin is an object made up front, so the scene's count is held to what a burst can use.
    if (maxCoins > kMaxCoins) {
        LogError("coin burst " + GameObject().Path() + ": maxCoins " + std::to_string(maxCoins) +
                 " is more than " + std::to_string(kMaxCoins) + "; it makes " + std::to_string(kMaxCoins));
        maxCoins = kMaxCoins;
    }
    coinsQueue.reserve(static_cast<std::size_t>(maxCoins > 0 ? maxCoins : 0));
    for (int k = 0; k < maxCoins; ++k) {
        SceneObject* coin = GetWorld().Instantiate(*prefab, &GameObject());
        coin->SetActive(false);
        coinsQueue.emplace_back(coin);
    }
    _restingCount = static_cast<int>(coinsQueue.size());
}

SceneObject* CoinAnimator::TakeCoin() {
    while (_restingCount > 0) {
        SceneObject* coin = coinsQueue[static_cast<std::size_t>(_restingHead)].Get();
        _restingHead = (_restingHead + 1) % static_cast<int>(coinsQueue.size());
        --_restingCount;
        if (coin != nullptr) return coin;  // a coin destroyed from outside is skipped
    }
    return nullptr;
}

void CoinAnimator::ReturnCoin(SceneObject* coin) {
    coin->SetActive(false);
    const int size = static_cast<int>(coinsQueue.size());
    if (_restingCount >= size) return;
    coinsQueue[static_cast<std::size_t>((_restingHead + _restingCount) % size)] = coin;
    ++_restingCount;
}

void CoinAnimator::Animate() {
    auto* tweens = GetWorld().GetService<Tweens>();
    Random& looks = GetWorld().GetEffectsRandom();
    for (int attempt = 0; attempt < kCoinsPerBurst; ++attempt) {
        SceneObject* coin = TakeCoin();
        if (coin == nullptr) continue;
        coin->SetActive(true);
        Vector3 from = startpos ? startpos->Position() : GameObject().Position();
        from.x += looks.Range(-spread, spread);
        coin->SetPosition(from);
        const float seconds = looks.Range(minAnimDuration, maxAnimDuration);
        const Vector3 to = targetPosition ? targetPosition->Position() : from;
        const TweenId flight = tweens != nullptr ? tweens->MoveTo(coin, to, seconds, easeType) : 0;
        // The landing finds its animator through the coin's parent, so a burst outliving its animator
        // (never in play) only parks the coin.
        auto land = [coin] {
            SceneObject* holder = coin->Parent();
            if (auto* animator = holder != nullptr ? holder->GetComponent<CoinAnimator>() : nullptr)
                animator->ReturnCoin(coin);
            else
                coin->SetActive(false);
        };
        // Without a tween service a coin lands at once.
        if (flight == 0 || !tweens->OnComplete(flight, land)) ReturnCoin(coin);
    }
}

}  // namespace lh
