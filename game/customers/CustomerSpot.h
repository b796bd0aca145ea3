#pragma once

#include <vector>

#include "game/customers/Customer.h"
#include "game/customers/CustomerInventory.h"
#include "game/orders/CustomerOrderList.h"
#include "game/orders/CustomerRequest.h"
#include "kelvo/base/math/MinMax.h"
#include "kiln/anim/Animator.h"
#include "kiln/core/Component.h"
#include "kiln/core/Math.h"
#include "kiln/core/Ref.h"
#include "kiln/core/Routine.h"
#include "kiln/core/Transform.h"

/// `CustomerSpot`: a counter where customers queue. It makes customers from `customerFab` at
/// `customerSpawn`, lines them up along world +z from its own position (place i is 2 × i units
/// out, whatever the spot's rotation), gives the first one the next order row, shows it on the
/// request board, and once the counter stack has every wanted brick sends the customer back to
/// the entrance with its box and moves the line up. Driven by its start routine, its per-frame
/// update, the customers' `Arrived` and the counter's `stackChanged`. Its one operation,
/// `SetPace`, is how an upgrade makes its customers brisker; at pace 1 it plays as authored.
///
/// Its places and the entrance must lie on the level's walkable ground (customers walk the
/// navigation mesh). A spot at the world origin sends its first customer nowhere: its place 0
/// equals a new customer's wanted position, which issues no move.
class CustomerSpot : public kiln::Component {
    KILN_OBJECT(CustomerSpot, kiln::Component)
public:
    int maxLine = 0;  ///< up to this many in line, more customers come on a timer
    kiln::Ref<CustomerRequest> request;
    kiln::Ref<kiln::Animator> boxAnimator;  ///< the order box: "Enter", "Exit", "Pickup"
    kiln::Ref<CustomerInventory> inventory;  ///< the counter stack
    kiln::Ref<kiln::Transform> customerSpawn;  ///< where customers appear and go back to
    kiln::Ref<Customer> customerFab;
    kiln::Ref<CustomerOrderList> orderList;

    void Reflect(kiln::FieldVisitor& v) override;

    /// Distance between two places of the line, units along world +z.
    static constexpr float PlaceSpacing = 2;
    /// The world position of place `i` (0 at the counter).
    kiln::Vec3 Place(int i) const { return GetTransform().Position() + kiln::Vec3(0, 0, PlaceSpacing * i); }

    /// The line, first (at the counter) first.
    std::vector<Customer*> Line() const;
    int TotalCustomers() const { return totalCustomers; }
    int TotalOrders() const { return totalOrders; }
    /// Customers whose order was filled and who left the line with their box.
    int ServedCustomers() const { return servedCustomers; }
    float CustomerDelay() const { return customerDelay; }

    /// Makes its customers `factor` times brisker (1: as authored): they come that much sooner
    /// after one another, walk that much faster (those already walking too), and the pauses
    /// while a served customer takes its box and the line moves up are that much shorter.
    void SetPace(float factor);
    float Pace() const { return pace; }

    std::string FieldProblem() const override;

    static const int EnterAF;
    static const int ExitAF;
    static const int PickupAF;

protected:
    void Start() override;
    void Update() override;

private:
    kiln::Routine StartSequence();
    kiln::Routine MoveLine();
    void CreateCustomer();
    void OnCustomerArrived(Customer* customer);
    void StartShopping(Customer& customer);
    void OnStackChanged();
    void ShowLines();
    void SetBoxTrigger(int id);
    /// Gives `customer`'s walk the template's speed and acceleration times the pace.
    void PaceWalk(Customer& customer) const;

    std::vector<kiln::Ref<Customer>> customerLine;
    float lastCustomerSpawn = 0;  ///< game time of the last creation, seconds
    Kelvo::Base::MinMax customerDelayArea{2, 5};  ///< seconds between creations, drawn anew each time
    float customerDelay = 0;  ///< the pause drawn at the last creation, over the pace, seconds
    float pace = 1;
    int totalCustomers = 0;
    int totalOrders = 0;
    int servedCustomers = 0;
};
