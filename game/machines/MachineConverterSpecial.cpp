/*
 * Gathers bricks into a batch and turns a full batch into one special brick of the latest order.
 * Orders arrive over the central bus and set outputFab and outputColor, while works started by the
 * base loop raise brickCount; the two meet in the work that completes the batch. That work waits
 * for an order if there is none, throws the product, then resets the sign, the intake and the
 * count in that order. brickCount is the state that the forecast, the reserved room and IsFull all
 * rest on, so moving its reset changes all three.
 */
#include "game/machines/MachineConverterSpecial.h"

#include "kiln/core/Format.h"

#include <algorithm>

#include "kiln/content/JsonValues.h"

#include "game/bricks/BrickTrace.h"
#include "game/orders/Order.h"
#include "kelvo/base/events/CentralBus.h"
#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/SceneObject.h"

using Kelvo::Events::CentralBus;
using Kelvo::Events::SpecialOrderChanged;

void MachineConverterSpecial::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("brickToSpecial", brickToSpecial);
    v.Field("brickCountTxt", brickCountTxt);
    v.Field("outputIcon", outputIcon);
    v.Field("outSpawn", outSpawn);
}

void MachineConverterSpecial::Awake() {
    Super::Awake();
    CentralBus::Subscribe<SpecialOrderChanged>(this, &MachineConverterSpecial::SpecialOrderChangedHandler, 0);
    subscribed = true;
}

void MachineConverterSpecial::Start() {
    Super::Start();
    SetBrickCounterText(0, brickToSpecial);
}

void MachineConverterSpecial::OnDestroy() {
    // Unsubscribes only if Awake has subscribed and a bus still exists, so destruction also works
    // when either is not the case.
    if (subscribed && CentralBus::Bus())
        CentralBus::Unsubscribe<SpecialOrderChanged>(this,
                                                     &MachineConverterSpecial::SpecialOrderChangedHandler);
    subscribed = false;
}

void MachineConverterSpecial::SpecialOrderChangedHandler(SpecialOrderChanged& data) {
    const Order* order = data.order;
    // Returning here keeps the previous order's brick and colour, so the machine goes on making
    // the last valid one.
    if (!order || order->amount <= 0) return;
    outputColor = order->color;
    outputFab = order->brick;
    if (kiln::SpriteRenderer* icon = outputIcon.Get()) {
        const Brick* fab = outputFab.Get();
        // An order without a brick clears the icon and also outputFab, which makes a completed
        // batch wait again.
        icon->sprite = kiln::Ref<kiln::Sprite>(fab ? fab->Icon() : nullptr);
        icon->color = outputColor;
    }
}

// The input's size and colour play no part: an ordinary brick gives the ordered product and a
// special one gives none.
std::optional<BrickKind> MachineConverterSpecial::ProductOf(const BrickKind& in) const {
    const Brick* fab = outputFab.Get();
    if (!fab || in.special) return std::nullopt;
    return BrickKind{fab->BrickSize(), outputColor, fab->IsSpecial()};
}

MachineBatch MachineConverterSpecial::Batch() const {
    MachineBatch now;
    now.made = outputFab ? 1 : 0;
    // At least 1, so a brickToSpecial of 0 or less does not tell a planner that the product needs
    // no bricks. With 4 needed and 3 counted, `inputs` is 4 and `taken` is 3.
    now.inputs = std::max(1, static_cast<int>(brickToSpecial));
    now.anyBrick = true;
    now.taken = brickCount;
    // What the bricks counted so far make: the product of any ordinary brick.
    if (brickCount > 0) now.underWay = ProductOf(BrickKind{});
    return now;
}

void MachineConverterSpecial::SetBrickCounterText(int count, int total) {
    if (kiln::TextRenderer* text = brickCountTxt.Get()) text->text = fmt::format("{}/{}", count, total);
}

kiln::Routine MachineConverterSpecial::DoWorkCo(kiln::Ref<Brick> brick) {
    // Counted before the first wait and even if the brick is gone, so OutputOfNextWork and the
    // intake see the new total. With 4 needed, the first three works stop at the test below and
    // the fourth goes on.
    brickCount += 1;
    if (Brick* b = brick.Get()) {
        // Switched off and not destroyed, because ThrowSpecial still reads the brick for the
        // trace.
        b->Owner().SetActive(false);
        batch.push_back(brick);
    }
    SetBrickCounterText(brickCount, brickToSpecial);
    if (brickCount < brickToSpecial) {
        co_await kiln::NextFrame();
        co_return;
    }
    // The batch is complete. Without an order there is nothing to make yet: keep the bricks
    // and wait for one.
    if (!outputFab) {
        // The count stays full while this waits, so IsFull remains true. The condition is a named
        // variable, keeping temporaries out of the co_await.
        auto ordered = [this] { return static_cast<bool>(outputFab); };
        co_await kiln::WaitUntil(ordered);
    }
    ThrowSpecial();
    co_await kiln::WaitSeconds(ClearDelay);
    SetBrickCounterText(0, brickToSpecial);
    if (MachineInventory* intake = inputInventory.Get()) intake->Clear();
    co_await kiln::WaitSeconds(RestDelay);
    // Reset last, 0.3 + 1.2 = 1.5 s after the throw. The sign already shows 0 by then, but IsFull
    // stays true until this line, so the sign does not tell whether a new batch may begin.
    brickCount = 0;
    co_await kiln::NextFrame();
}

void MachineConverterSpecial::ThrowSpecial() {
    const Brick* fab = outputFab.Get();
    if (!fab) return;
    // Without a spawn point the special brick appears at the machine itself.
    const kiln::Transform& at = outSpawn ? *outSpawn : GetTransform();
    Brick& special = kiln::Instantiate(*fab, &GetTransform(), at.Position(), at.Rotation());
    special.SetColor(outputColor);
    if (TraceEvent e{GetWorld(), "converted"}) {
        nlohmann::ordered_json in = nlohmann::ordered_json::array();
        // Bricks destroyed since they were counted are skipped, so the record can list fewer than
        // the batch held.
        for (const auto& b : batch)
            if (const Brick* consumed = b.Get()) in.push_back(BrickTraceRecord(*consumed));
        e.Set("machine", "special").SetPath("at", Owner()).Set("in", in);
        e.Set("out", nlohmann::ordered_json::array({BrickTraceRecord(special)}));
    }
    // Cleared whether or not a trace is running; otherwise the next batch's record would list
    // these bricks again.
    batch.clear();
    // Handed over with its flight as the arrival routine, so DoWorkCo can go on to its reset
    // delays without waiting for the landing.
    if (MachineInventory* output = OutputOrLog())
        output->AddItem(special, MoveBrickOut(kiln::Ref<Brick>(&special), outputInventory));
    else
        kiln::Destroy(&special.Owner());
}

kiln::Routine MachineConverterSpecial::MoveBrickOut(kiln::Ref<Brick> brick,
                                                    kiln::Ref<MachineInventory> output) {
    Brick* special = brick.Get();
    MachineInventory* stack = output.Get();
    if (!special || !stack) co_return;
    // The place in the stack is asked once, at launch, and the empty work point below keeps the
    // landing height fixed at it.
    const kiln::Vec3 target = stack->GetWantedPosition(*special).position;
    const kiln::Ref<kiln::Transform> noWorkPoint;
    co_await ArcFlight(brick, target, noWorkPoint);
}
