// The cafe's rating and the latest customer comments, with the reviews panel that shows them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text;

// Keeps the rating, a percentage in steps of 5 saved under "Key_Ratting" (100 for a new cafe), shown with
// a happy face above 70 and a sad one at 70 or below. Praise raises it by 5 and a complaint lowers it by
// 5, within 0..100. The last comments (as many as the panel has slots) are kept for this scene only, with
// a count of those not read yet.
class ReviewsCenter : public Component {
    LH_COMPONENT(ReviewsCenter, Component)
  public:
    std::vector<Ref<Text>> _comentsText;  // the panel's comment slots; each sits in a row (its parent)
    std::vector<std::string> _coments;    // comments received, oldest first
    Ref<Text> _rattingText;               // the rating, "85%"
    Ref<Text> _comentsCount;              // comments not read yet
    Ref<SceneObject> _imageHappy;         // shown above 70
    Ref<SceneObject> _imageSad;           // shown at 70 or below
    Ref<SceneObject> _reviewsPanel;       // the reviews panel
    int numberOfComent = 0;               // comment slots, counted when the scene starts
    int unReadComent = 0;                 // comments since the panel was last opened
    int userRating = 100;                 // percent, 0..100 in steps of 5

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<ReviewsCenter>& t);
    // Counts the slots, reads the rating and shows it with an unread count of 0.
    void Start() override;

    // A customer's comment, praise (`_goodComent`) or complaint; the text may be empty.
    void OnUserComent(std::string_view comment, bool _goodComent);
    // Opens the reviews panel: the comments are read.
    void OpenReviews();

  private:
    // Reads the saved rating.
    void getRating();
    // Moves the rating by 5 for praise or a complaint, saving it when it changed.
    void IncreaseRating(bool _goodComent);
    // Shows the rating and the face that goes with it.
    void SetRating();
    // Shows the unread count.
    void SetUnreadComentsCount();
    // Writes the kept comments into the slots, oldest first.
    void SetComents();
};

}  // namespace lh
