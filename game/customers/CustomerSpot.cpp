/*
 * Runs a queue of customers at one counter: makes them, serves the first in line and sends it away
 * when its order is filled. `Update` adds customers by time; an arrival leads through
 * `OnCustomerArrived` to `StartShopping`, which puts an order on the counter stack. Changes of
 * that stack reach `OnStackChanged`, which starts `MoveLine` once every line is at 0, and
 * `MoveLine` moves the rest up so that the next one can be served. The front of `customerLine` is
 * the customer whose turn it is, and `pace` scales walking and pauses alike.
 */
#include "game/customers/CustomerSpot.h"

#include "kiln/core/Format.h"

#include <algorithm>
#include <cmath>

#include "game/trace/TraceEvent.h"
#include "kiln/content/Fields.h"
#include "kiln/content/Instantiate.h"
#include "kiln/core/Log.h"
#include "kiln/core/SceneObject.h"
#include "kiln/core/World.h"
#include "kiln/physics/Describe.h"

const int CustomerSpot::EnterAF = kiln::Animator::StringToHash("Enter");
const int CustomerSpot::ExitAF = kiln::Animator::StringToHash("Exit");
const int CustomerSpot::PickupAF = kiln::Animator::StringToHash("Pickup");

void CustomerSpot::Reflect(kiln::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("maxLine", maxLine);
    v.Field("request", request);
    v.Field("boxAnimator", boxAnimator);
    v.Field("inventory", inventory);
    v.Field("customerSpawn", customerSpawn);
    v.Field("customerFab", customerFab);
    v.Field("orderList", orderList);
}

std::string CustomerSpot::FieldProblem() const {
    // Gives the first missing field, or an empty text when none is missing. `request` and
    // `boxAnimator` are left out because the code below works without them.
    if (!customerFab) return "field 'customerFab' is not set: name a customer template";
    if (!customerSpawn) return "field 'customerSpawn' is not set: name the entrance";
    if (!inventory) return "field 'inventory' is not set: name the counter stack";
    if (!orderList) return "field 'orderList' is not set: name a customer order list";
    return {};
}

std::vector<Customer*> CustomerSpot::Line() const {
    std::vector<Customer*> out;
    for (const auto& c : customerLine)
        if (Customer* customer = c.Get()) out.push_back(customer);
    return out;
}

void CustomerSpot::Start() {
    StartRoutine(StartSequence());
}

kiln::Routine CustomerSpot::StartSequence() {
    totalCustomers = 0;
    totalOrders = 0;
    if (CustomerRequest* board = request.Get()) board->Owner().SetActive(false);
    customerLine.clear();
    if (CustomerInventory* counter = inventory.Get())
        counter->stackChanged.AddListener(kiln::Delegate<void()>::Bind(this, &CustomerSpot::OnStackChanged));
    co_await kiln::NextFrame();
    CreateCustomer();
    lastCustomerSpawn = static_cast<float>(GetWorld().GetClock().Time());
}

void CustomerSpot::Update() {
    // The count is 0 until `StartSequence` has made the first customer, and it stays 0 if the
    // template or entrance was missing then, so the error is not logged again each frame.
    if (totalCustomers <= 0) return;
    const float now = static_cast<float>(GetWorld().GetClock().Time());
    const int inLine = static_cast<int>(customerLine.size());
    // An empty line is refilled at once. Otherwise, with `maxLine` 3, a last spawn at 10 s and a
    // delay of 5 s, the next customer comes once the time is past 15 s and fewer than 3 are in
    // line.
    if (inLine == 0 || (inLine < maxLine && now > lastCustomerSpawn + customerDelay)) {
        CreateCustomer();
        lastCustomerSpawn = now;
    }
}

void CustomerSpot::CreateCustomer() {
    const Customer* fab = customerFab.Get();
    const kiln::Transform* spawn = customerSpawn.Get();
    if (!fab || !spawn) {
        kiln::Log::Error("CustomerSpot on '{}': no {}; no customer is made", kiln::ObjectPath(Owner()),
                         fab ? "customerSpawn" : "customerFab");
        return;
    }
    ++totalCustomers;
    // Made a child of the spot, which is how `SetPace` later finds customers that have already
    // left `customerLine`.
    Customer& customer =
        kiln::Instantiate(*fab, &GetTransform(), spawn->Position(), kiln::AngleAxis(180, {0, 1, 0}));
    // Numbered, so log lines and traces tell customers apart.
    customer.Owner().SetName(fmt::format("{} {}", fab->Owner().Name(), totalCustomers));
    customer.Arrived.AddListener(
        kiln::Delegate<void(Customer*)>::Bind(this, &CustomerSpot::OnCustomerArrived));
    const int place = static_cast<int>(customerLine.size());
    if (TraceEvent e{GetWorld(), "customer_created"})
        e.Set("customer", customer.Owner().InstanceId()).SetPath("spot", Owner()).Set("place", place);
    PaceWalk(customer);
    customer.UpdateWantedPosition(Place(place));
    customerLine.emplace_back(&customer);
    customerDelay = customerDelayArea.GetRandomValue() / pace;
}

void CustomerSpot::SetPace(float factor) {
    // Written as a negation so that NaN, for which `factor > 0` is false, is refused as well.
    if (!(factor > 0) || !std::isfinite(factor)) {
        kiln::Log::Error("CustomerSpot on '{}': pace {} refused; it stays {}", kiln::ObjectPath(Owner()),
                         factor, pace);
        return;
    }
    // The pause being waited out keeps its start and gets the new length.
    customerDelay = customerDelay * pace / factor;
    // Set only now, as the step above needs the old pace: a 6 s delay at pace 1 becomes 3 s at
    // pace 2.
    pace = factor;
    for (Customer* customer : Owner().GetComponentsInChildren<Customer>()) PaceWalk(*customer);
}

void CustomerSpot::PaceWalk(Customer& customer) const {
    const Customer* fab = customerFab.Get();
    const CustomerCharacter* authored = fab ? fab->character.Get() : nullptr;
    CustomerCharacter* walk = customer.character.Get();
    if (!authored || !walk) return;
    // Scaled from the template and not from the current values, so repeated changes do not add up:
    // with an authored speed of 2, pace 2 and then 3 give 4 and then 6.
    walk->speed = authored->speed * pace;
    walk->acceleration = authored->acceleration * pace;
}

void CustomerSpot::OnCustomerArrived(Customer* customer) {
    if (!customer || customer->CurrentState() != Customer::State::Entering) return;
    // A customer who arrives further back keeps its listener and gets its turn when a later
    // arrival finds it in front.
    if (customerLine.empty() || customerLine.front().Get() != customer) return;
    customer->Arrived.RemoveListener(
        kiln::Delegate<void(Customer*)>::Bind(this, &CustomerSpot::OnCustomerArrived));
    StartShopping(*customer);
}

void CustomerSpot::StartShopping(Customer& customer) {
    customer.SetCurrentState(Customer::State::Shopping);
    const CustomerOrderList* list = orderList.Get();
    const OrderData* row = list ? list->GetOrder(totalOrders) : nullptr;
    CustomerInventory* counter = inventory.Get();
    if (!row || !counter) {
        kiln::Log::Error("CustomerSpot on '{}': {}; the customer waits with no order",
                         kiln::ObjectPath(Owner()),
                         !counter ? "no counter stack"
                         : list   ? "its order list has no rows"
                                  : "no order list");
        return;
    }
    const kiln::Material* material = row->material.Get();
    counter->AddOrder(std::make_shared<Order>(row->amount, row->brick,
                                              material ? material->color : kiln::Color{1, 1, 1, 1}));
    ShowLines();
    if (CustomerRequest* board = request.Get()) board->Owner().SetActive(true);
    SetBoxTrigger(EnterAF);
    // Goes up only once an order is placed, so it is the index of the next row to ask for, and
    // `MoveLine` can name the current order as `totalOrders - 1`.
    ++totalOrders;
}

void CustomerSpot::ShowLines() {
    CustomerInventory* counter = inventory.Get();
    CustomerRequest* board = request.Get();
    if (counter && board) board->Set(counter->GetStatus());
}

void CustomerSpot::OnStackChanged() {
    CustomerInventory* counter = inventory.Get();
    if (!counter) return;
    const std::vector<OrderPtr> lines = counter->GetStatus();
    if (CustomerRequest* board = request.Get()) board->Set(lines);
    // `all_of` over no lines is true, so an empty counter would otherwise count as a finished
    // order.
    if (lines.empty()) return;
    const bool done =
        std::all_of(lines.begin(), lines.end(), [](const OrderPtr& o) { return !o || o->amount == 0; });
    if (done && !customerLine.empty()) StartRoutine(MoveLine());
}

kiln::Routine CustomerSpot::MoveLine() {
    Customer* first = customerLine.empty() ? nullptr : customerLine.front().Get();
    // Removing the served bricks below raises `stackChanged` while the finished lines remain,
    // which starts this routine again. The served customer is out of the line by then and the next
    // one is still entering, so those extra runs end here.
    if (!first || first->CurrentState() != Customer::State::Shopping) {
        co_await kiln::WaitSeconds(0.1f / pace);
        co_return;
    }
    kiln::Ref<Customer> served(first);
    customerLine.erase(customerLine.begin());
    ++servedCustomers;
    if (TraceEvent e{GetWorld(), "customer_served"})
        e.Set("customer", first->Owner().InstanceId()).SetPath("spot", Owner()).Set("order", totalOrders - 1);
    if (CustomerRequest* board = request.Get()) board->Owner().SetActive(false);
    if (CustomerInventory* counter = inventory.Get()) {
        // The bricks leave the counter as a clear takes them — stackChanged per brick while the
        // finished lines are still there — and go with the customer instead of vanishing.
        for (Brick* brick : counter->Items()) {
            counter->RemoveItem(brick);
            if (Customer* taker = served.Get())
                taker->TakeAlong(*brick);
            else
                kiln::Destroy(&brick->Owner());
        }
        counter->ClearOrders();
    }
    SetBoxTrigger(ExitAF);
    co_await kiln::WaitSeconds(0.3f / pace);

    if (Customer* leaving = served.Get()) {
        leaving->ShowBox();
        SetBoxTrigger(PickupAF);
        if (const kiln::Transform* spawn = customerSpawn.Get())
            leaving->UpdateWantedPosition(spawn->Position());
        // From here on its next arrival makes `OnCharacterArrived` remove it.
        leaving->SetCurrentState(Customer::State::Exiting);
    }
    co_await kiln::WaitSeconds(1.2f / pace);

    int place = 0;
    // Places are counted over customers that still exist, so one that is gone leaves no gap.
    for (const auto& ref : customerLine)
        if (Customer* waiting = ref.Get()) waiting->UpdateWantedPosition(Place(place++));
    served = {};
    co_await kiln::WaitSeconds(0.1f / pace);
}

void CustomerSpot::SetBoxTrigger(int id) {
    if (kiln::Animator* box = boxAnimator.Get()) box->SetTrigger(id);
}
