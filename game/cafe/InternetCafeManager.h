// The cafe's appearance and identity: the walls enlarging removes, the wall paint, the name on the sign,
// which decorations it lacks, and the comments customers make about it.
#pragma once

#include <string>
#include <vector>

#include "game/state/GameTypesShared.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeInfo.h"

namespace lh {

class Text3D;
class UsersReviews;

// Knows how the cafe looks and what it lacks. Each enlargement bought hides one of three wall sections
// (and the navigation is rebuilt so everyone can walk through); the walls stay dirty until a paint is
// chosen; the sign shows the cafe's name ("Quorvane" until named). Every customer whose wait to pay ends
// leaves a comment: a subject is drawn, and a comment about something the cafe lacks is a complaint that
// lowers the rating, anything else praise that raises it.
class InternetCafeManager : public Component {
    LH_COMPONENT(InternetCafeManager, Component)
  public:
    Ref<SceneObject> _wall1;            // removed by the first enlargement
    Ref<SceneObject> _wall2;            // by the second
    Ref<SceneObject> _wall3;            // by the third
    std::string _wallMain;              // the material of the cafe's walls; its texture is the paint
    std::string _dirtyWallTex;          // the texture of dirty walls, until a paint is chosen
    std::vector<std::string> _wallTex;  // the wall paints' textures, by paint index
    Ref<Text3D> _cafeName;              // the name on the sign
    CafeItems _itemtoComentAbout = CafeItems::AC;  // the subject of the next comment
    Ref<UsersReviews> _coments;                    // the comment texts
    // True while the cafe lacks that: hanging lights, an air conditioner, a neon light, a painting,
    // flowers, any enlargement. Worked out when the scene starts.
    bool light = false;
    bool ac = false;
    bool neonlight = false;
    bool painting = false;
    bool flowers = false;
    bool size = false;

    // Lists the fields the scene sets and the methods called by name.
    static void Describe(TypeBuilder<InternetCafeManager>& t);
    // Hides the walls already removed, shows the chosen paint (or dirt), the name, and what is lacking.
    void Start() override;

    // A decoration of that kind has been bought: the cafe no longer lacks it.
    void onPurchaseIsMade(CafeItems _type);
    // An enlargement has been bought: hides the walls that are gone.
    void UpdateWallLevel();
    // Shows wall paint `index` and saves the choice.
    void setWallTexture(int index);
    // Saves and shows the cafe's name.
    void setCafeName(std::string name);
    // A customer's wait to pay has ended: one comment about the cafe goes to the reviews.
    void GetRandomBadComent();

  private:
    // The sign shows the saved name, or "Quorvane".
    void CheckCafeName();
    // Hides each wall whose enlargement was bought and reports its reward task.
    void DisableWalls();
    // Shows the saved paint: -1 (or a paint that does not exist) is the dirty wall.
    void CheckDefualtStatus(int status);
    // Works out which decorations the cafe lacks from what was saved.
    void CheckForItems();
    // Picks the comment for the current subject and hands it to the reviews.
    void GetComentNow();
    // True while the cafe lacks a decoration of that kind (an enlargement for `Size`).
    bool Lacks(CafeItems item) const;
    // Puts a texture on the walls' material.
    void ShowWallTexture(const std::string& texture);
};

}  // namespace lh
