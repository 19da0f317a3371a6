// The rating and the comments: receiving, saving, showing.
#include "game/cafe/ReviewsCenter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/state/GameKeys.h"
#include "game/state/GameTypesShared.h"
#include "platform/core/TypeBuilder.h"
#include "platform/scene/GameServices.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Text.h"

namespace lh {

// Collects customer comments, keeps the newest ones for the panel and moves the cafe's rating with
// each. OnUserComent stores the text, raises the unread count and adjusts the rating; the texts
// reach the panel only when OpenReviews runs. Start must come first, since it sets how many
// comments are kept and loads the rating. Of all this, only the rating is written to the store
// here.
LH_DEFINE_COMPONENT(ReviewsCenter)

namespace {
constexpr int kNewCafeRating = 100;  // percent
constexpr int kStep = 5;             // percent a comment moves the rating
constexpr int kHappyAbove = 70;      // percent
constexpr const char* kNoFeedback = "No user has provided feedback yet.";
// Room each kept comment starts with: the longest of the customers' lines fits.
constexpr std::size_t kCommentRoom = 128;
}  // namespace

void ReviewsCenter::Describe(TypeBuilder<ReviewsCenter>& t) {
    t.Field("_comentsText", &ReviewsCenter::_comentsText)
        .State("_coments", &ReviewsCenter::_coments)
        .Field("_rattingText", &ReviewsCenter::_rattingText)
        .Field("_comentsCount", &ReviewsCenter::_comentsCount)
        .Field("_imageHappy", &ReviewsCenter::_imageHappy)
        .Field("_imageSad", &ReviewsCenter::_imageSad)
        .Field("_reviewsPanel", &ReviewsCenter::_reviewsPanel)
        .State("numberOfComent", &ReviewsCenter::numberOfComent)
        .State("unReadComent", &ReviewsCenter::unReadComent)
        .State("userRating", &ReviewsCenter::userRating)
        .Method("OnUserComent", &ReviewsCenter::OnUserComent)
        .Method("OpenReviews", &ReviewsCenter::OpenReviews);
}

void ReviewsCenter::Start() {
    // The number of text slots in the scene is also the limit on kept comments.
    numberOfComent = static_cast<int>(_comentsText.size());
    if (numberOfComent == 0)
        LogError("reviews panel has no comment slots: comments are counted but not kept");
    getRating();
    SetUnreadComentsCount();
    SetRating();
}

void ReviewsCenter::OnUserComent(std::string_view comment, bool _goodComent) {
    // A panel without slots keeps nothing (there is no oldest to drop, and nowhere to show one).
    if (numberOfComent > 0) {
        // Past this point the list holds at most `slots` comments, so the next step only has to
        // tell a full list from one with room.
        const auto slots = static_cast<std::size_t>(numberOfComent);
        while (_coments.size() > slots) _coments.erase(_coments.begin());
        // With 3 slots holding a, b, c, a new comment d gives b, c, a after the rotation and b, c,
        // d after the assignment. The order stays oldest first.
        if (_coments.size() == slots) {
            // The oldest goes and its room takes the newest, so a full panel's comments come and go all
            // day without the heap.
            std::rotate(_coments.begin(), _coments.begin() + 1, _coments.end());
            _coments.back().assign(comment);
        } else {
            std::string& kept = _coments.emplace_back();
            kept.reserve(std::max(comment.size(), kCommentRoom));
            kept.assign(comment);
        }
    }
    // Counted even when no slot keeps the text, so the number can exceed the comments on show.
    ++unReadComent;
    IncreaseRating(_goodComent);
    SetUnreadComentsCount();
}

void ReviewsCenter::OpenReviews() {
    unReadComent = 0;
    SetUnreadComentsCount();
    SetShown(_reviewsPanel, true);
    SetComents();
}

void ReviewsCenter::getRating() {
    const SaveStore* store = GameServices::StoreOf(*this);
    userRating = store != nullptr ? store->GetInt(GameKeys::Key_Ratting, kNewCafeRating) : kNewCafeRating;
}

void ReviewsCenter::IncreaseRating(bool _goodComent) {
    const int before = userRating;
    // A step is taken only when it fits whole, which keeps the rating within 0 to 100: 95 rises to
    // 100 and stays there, 5 falls to 0 and stays there. A value such as 98 is not rounded up by
    // praise.
    if (_goodComent) {
        if (userRating <= 100 - kStep) userRating += kStep;
    } else {
        if (userRating >= kStep) userRating -= kStep;
    }
    // At either end the rating does not move, and the store is then left alone.
    if (userRating != before) {
        if (SaveStore* store = GameServices::StoreOf(*this)) store->SetInt(GameKeys::Key_Ratting, userRating);
    }
    SetRating();
}

void ReviewsCenter::SetRating() {
    if (Text* line = _rattingText.Get()) line->SetText(std::to_string(userRating) + "%");
    // Exactly 70 still counts as sad. From 100, five complaints give 75 and a happy face, the
    // sixth gives 70 and the sad one.
    const bool happy = userRating > kHappyAbove;
    SetShown(_imageSad, !happy);
    SetShown(_imageHappy, happy);
}

void ReviewsCenter::SetUnreadComentsCount() {
    if (Text* line = _comentsCount.Get()) line->SetText(std::to_string(unReadComent));
}

void ReviewsCenter::SetComents() {
    const auto show = [](Text* slot, std::string text) {
        if (slot == nullptr) return;
        slot->SetText(std::move(text));
        // The slot's parent is the visible row, so it is switched on along with the text; rows
        // without a comment are left as they are.
        if (SceneObject* row = slot->GameObject().Parent()) row->SetActive(true);
    };
    if (_coments.empty()) {
        if (!_comentsText.empty()) show(_comentsText.front().Get(), kNoFeedback);
        return;
    }
    // Both lengths are checked, so neither list is read past its end. Slot 0 shows the oldest kept
    // comment.
    for (std::size_t k = 0; k < _coments.size() && k < _comentsText.size(); ++k)
        show(_comentsText[k].Get(), _coments[k]);
}

}  // namespace lh
