/*
 * Moves coins from the bank into a pad bit by bit and switches scene objects once the price is
 * met. Start reads back the saved sum and either opens the pad at once or shows what is left;
 * after that Update does the work frame by frame. A payment gathers as fractions in owed and
 * passes in whole coins into paid, which IsOpen compares with price. The new sum goes to Upgrades
 * at each payment, before the pad can open. Open finishes by switching the pad's own object off.
 */
#include "game/authoring/UpgradePad.h"

#include <algorithm>
#include <cmath>

#include "game/authoring/CoinBank.h"
#include "game/authoring/Upgrades.h"
#include "game/level/Level.h"
#include "game/player/Player.h"
#include "game/trace/TraceEvent.h"
#include "game/ui/CurrencyCounterOverlay.h"
#include "kelvo/base/ui/UiManager.h"
#include "kiln/content/Fields.h"
#include "kiln/core/Format.h"
#include "kiln/core/Log.h"
#include "kiln/core/Transform.h"
#include "kiln/core/World.h"
#include "kiln/render/Camera.h"

namespace {
constexpr float BodyReach = 0.3f;  ///< how far the character's body reaches from its middle
}  // namespace

void UpgradePad::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("price", price);
    v.Field("coinsPerSecond", coinsPerSecond);
    v.Field("size", size);
    v.Field("opens", opens);
    v.Field("closes", closes);
    v.Field("label", label);
    v.Field("coinFlow", coinFlow);
}

// Returns the first problem found, or an empty string when there is none. A price of 0 is refused
// because IsOpen would hold with nothing paid.
std::string UpgradePad::FieldProblem() const {
    if (price < 1) return fmt::format("field 'price' is {}: a pad costs 1 coin or more", price);
    // Written as !(x > 0) rather than x <= 0 so that NaN is refused too; isfinite then catches
    // infinity.
    if (!(coinsPerSecond > 0) || !std::isfinite(coinsPerSecond))
        return fmt::format("field 'coinsPerSecond' is {}: coins go in at a rate above 0", coinsPerSecond);
    if (!(size.x > 0 && size.y > 0))
        return fmt::format("field 'size' is [{}, {}]: both above 0", size.x, size.y);
    if (opens.empty() && closes.empty())
        return "fields 'opens' and 'closes' are empty: a pad opens or closes something";
    for (std::size_t i = 0; i < opens.size(); ++i)
        if (!opens[i]) return fmt::format("field 'opens[{}]' names no object", i);
    for (std::size_t i = 0; i < closes.size(); ++i)
        if (!closes[i]) return fmt::format("field 'closes[{}]' names no object", i);
    return {};
}

// Pads of one level need different names, as two with the same name would share one saved sum.
// Renaming a level or a pad changes the key, so earlier payments are no longer found.
std::string UpgradePad::Key() const {
    const Level* level = Owner().GetComponentInParent<Level>();
    return fmt::format("{}/{}", level ? level->Name() : std::string_view("no level"), Name());
}

void UpgradePad::Start() {
    // The cap matters when the price has dropped since the save: with 30 saved and a price of 20,
    // paid becomes 20 and the pad counts as open.
    if (const Upgrades* upgrades = GetWorld().FindFirst<Upgrades>())
        paid = std::min(price, upgrades->PadPaid(Key()));
    if (IsOpen()) {
        Open(false);
        return;
    }
    ShowLeft();
}

// Height is ignored. With size.x at 2 the character counts up to 2 / 2 + 0.3 = 1.3 units either
// side of the pad's middle. A pad outside any level searches only below its own object.
bool UpgradePad::PlayerOn() const {
    const kiln::SceneObject* level = &Owner();
    if (const Level* l = Owner().GetComponentInParent<Level>()) level = &l->Owner();
    const kiln::Vec3 at = GetTransform().Position();
    for (const Player* player : level->GetComponentsInChildren<Player>()) {
        const kiln::Vec3 p = player->GetTransform().Position();
        // Its body on the square counts, not only its middle.
        if (std::abs(p.x - at.x) <= size.x / 2 + BodyReach && std::abs(p.z - at.z) <= size.y / 2 + BodyReach)
            return true;
    }
    return false;
}

void UpgradePad::Update() {
    if (IsOpen()) return;
    CoinBank* bank = GetWorld().FindFirst<CoinBank>();
    const Level* level = Owner().GetComponentInParent<Level>();
    const Player* player = level ? level->Owner().GetComponentInChildren<Player>() : nullptr;
    const bool standing = player && player->CurrentMoveState() == Player::MoveState::Idle && PlayerOn();
    const bool paying = standing && bank && bank->Coins() > 0;
    FlowFromCounter(paying);
    if (!paying) {
        // Moving, leaving the square or running out of coins drops the fraction gathered so far.
        owed = 0;
        return;
    }
    owed += coinsPerSecond * GetWorld().GetClock().DeltaTime();
    // The cast rounds down, so the fraction waits in owed. At 20 coins a second and frames of 0.02
    // s, owed grows by 0.4: 0.4, 0.8, then 1.2, which pays 1 coin and keeps 0.2. The other two
    // limits stop the pad taking more than its price or more than the bank holds.
    const int due = std::min({static_cast<int>(owed), Left(), bank->Coins()});
    if (due <= 0) return;
    owed -= due;
    bank->Spend(due);
    paid += due;
    if (Upgrades* upgrades = GetWorld().FindFirst<Upgrades>()) upgrades->SetPadPaid(Key(), paid);
    ShowLeft();
    if (IsOpen()) {
        kiln::Log::Info("UpgradePad '{}': paid {} coins; it opens", Key(), price);
        if (TraceEvent e{GetWorld(), "pad_paid"}) e.Set("pad", std::string_view(Key())).Set("price", price);
        Open(true);
    }
}

// `now` is true for a pad paid off during play and false for one found already paid in Start,
// which skips ApplyTo.
void UpgradePad::Open(bool now) {
    for (const auto& o : opens)
        if (kiln::SceneObject* object = o.Get()) object->SetActive(true);
    for (const auto& c : closes)
        if (kiln::SceneObject* object = c.Get()) object->SetActive(false);
    if (Upgrades* upgrades = GetWorld().FindFirst<Upgrades>(); upgrades && now) {
        // What it opened (a producer, a machine, a helper) gets the upgrades too.
        if (const Level* level = Owner().GetComponentInParent<Level>()) upgrades->ApplyTo(level->Owner());
    }
    Owner().SetActive(false);
}

void UpgradePad::ShowLeft() {
    if (kiln::TextRenderer* sign = label.Get()) sign->text = std::to_string(std::max(0, Left()));
}

// The coins leave from the counter's place on screen: the flow's emitter sits a few units in
// front of the main camera on the ray through the counter, and its coins home in on the pad.
void UpgradePad::FlowFromCounter(bool paying) {
    kiln::ParticleSystem* flow = coinFlow.Get();
    if (!flow) return;
    if (!paying) {
        // This runs every frame while the pad is closed, so the emitter's state is checked to call
        // Stop or Play only on a change.
        if (flow->IsEmitting()) flow->Stop();
        return;
    }
    const kiln::Camera* main = kiln::Camera::Main(GetWorld());
    Kelvo::Base::UiManager* ui = Kelvo::Base::UiManager::Instance();
    const kiln::Camera* uiCamera = ui ? ui->Camera() : nullptr;
    const CurrencyCounterOverlay* overlay = GetWorld().FindFirst<CurrencyCounterOverlay>();
    const CurrencyCounter* counter = overlay ? overlay->counter.Get() : nullptr;
    if (main && uiCamera && counter) {
        // The counter is seen by the UI camera and the coins by the main one, so its place is
        // carried over through screen coordinates. If either camera or the counter is missing, the
        // flow plays from where it already is.
        const kiln::Vec3 screen = uiCamera->WorldToScreenPoint(counter->GetTransform().Position());
        flow->GetTransform().SetPosition(main->ScreenPointToRay({screen.x, screen.y}).At(6));
    }
    if (!flow->IsEmitting()) flow->Play();
}
