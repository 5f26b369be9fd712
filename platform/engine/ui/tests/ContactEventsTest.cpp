/*
 * Raises contacts by hand between two objects, each with a collider and a probe, and checks the
 * return value of ContactEvents and what the probes wrote down. The probes keep text lines in
 * order of arrival, so a single comparison covers which callbacks ran, in what order and with
 * which other object.
 */
#include "platform/engine/ui/ContactEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Collider.h"
#include "platform/engine/ui/Collider2D.h"
#include "platform/engine/ui/Collision.h"
#include "platform/engine/ui/Collision2D.h"
#include "platform/engine/ui/IContactHandler.h"

namespace engine {
namespace {

// Each line names the other party as the callback received it, so a probe on A that was handed its
// own collider would show A instead of B.
class ContactProbe : public Behaviour, public IContactHandler {
public:
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& other) override { heard.push_back("triggerEnter " + other.objectName()); }
    void OnTriggerExit(Collider& other) override { heard.push_back("triggerExit " + other.objectName()); }
    void OnTriggerStay(Collider& other) override { heard.push_back("triggerStay " + other.objectName()); }
    void OnCollisionEnter(Collision& c) override {
        heard.push_back("collisionEnter " + c.collider->objectName() + " " + c.gameObject->name());
    }
    void OnCollisionStay(Collision& c) override { heard.push_back("collisionStay " + c.collider->objectName()); }
    void OnCollisionExit(Collision& c) override { heard.push_back("collisionExit " + c.collider->objectName()); }
    void OnTriggerEnter2D(Collider2D& other) override { heard.push_back("trigger2D " + other.objectName()); }
    void OnCollisionEnter2D(Collision2D& c) override { heard.push_back("collision2D " + c.collider->objectName()); }
};

class ContactEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table test calls SetUp again for each case, so it resets the engine first and then
        // replaces all six pointers.
        Engine::Reset();
        a = GameObject::Create("A");
        b = GameObject::Create("B");
        ca = a->AddComponent<Collider>();
        cb = b->AddComponent<Collider>();
        pa = a->AddComponent<ContactProbe>();
        pb = b->AddComponent<ContactProbe>();
    }
    void TearDown() override { Engine::Reset(); }

public:
    // Public because the arrange functions of the table test reach them through a
    // ContactEventsTest reference, where protected access from the derived test class would be
    // refused.
    std::shared_ptr<GameObject> a, b;
    std::shared_ptr<Collider> ca, cb;
    std::shared_ptr<ContactProbe> pa, pb;
};

TEST_F(ContactEventsTest, BothSidesHearTheOther) {
    // One trigger of the two is enough: ca stays solid, and both sides still hear the trigger
    // calls.
    cb->isTrigger = true;
    EXPECT_TRUE(ContactEvents::RaiseTriggerEnter(ca, cb));
    EXPECT_TRUE(ContactEvents::RaiseTriggerStay(ca, cb));
    EXPECT_TRUE(ContactEvents::RaiseTriggerExit(ca, cb));
    EXPECT_EQ(pa->heard, (std::vector<std::string>{"triggerEnter B", "triggerStay B", "triggerExit B"}));
    EXPECT_EQ(pb->heard, (std::vector<std::string>{"triggerEnter A", "triggerStay A", "triggerExit A"}));
}

TEST_F(ContactEventsTest, CollisionRecordNamesTheOtherCollider) {
    EXPECT_TRUE(ContactEvents::RaiseCollisionEnter(ca, cb));
    EXPECT_TRUE(ContactEvents::RaiseCollisionStay(ca, cb));
    EXPECT_TRUE(ContactEvents::RaiseCollisionExit(ca, cb));
    // The enter line holds the collider's object name and then the record's gameObject name; seen
    // from A, both must be B.
    EXPECT_EQ(pa->heard, (std::vector<std::string>{"collisionEnter B B", "collisionStay B", "collisionExit B"}));
    EXPECT_EQ(pb->heard[0], "collisionEnter A A");
}

TEST_F(ContactEventsTest, ContactsThatCannotHappenAreRefused) {
    struct Case {
        const char* what;
        void (*arrange)(ContactEventsTest&);
        bool trigger;  // raise a trigger contact (else a collision)
    };
    const Case cases[] = {
        {"trigger between two solids", [](ContactEventsTest&) {}, true},
        {"collision with a trigger", [](ContactEventsTest& t) { t.cb->isTrigger = true; }, false},
        {"disabled collider", [](ContactEventsTest& t) { t.cb->enabled = false; }, false},
        {"inactive object", [](ContactEventsTest& t) { t.b->SetActive(false); }, false},
        {"null collider", [](ContactEventsTest& t) { t.cb = nullptr; }, false},
        {"same collider twice", [](ContactEventsTest& t) { t.cb = t.ca; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Spoils the fresh pair in one way. The first case changes nothing, as two solid colliders
        // already rule out a trigger contact.
        c.arrange(*this);
        bool raised = c.trigger ? ContactEvents::RaiseTriggerEnter(ca, cb) : ContactEvents::RaiseCollisionEnter(ca, cb);
        EXPECT_FALSE(raised);
        EXPECT_TRUE(pa->heard.empty());
    }
}

TEST_F(ContactEventsTest, DisabledBehaviourStillHearsContacts) {
    // Only the behaviour is disabled; its object stays active and its collider enabled, unlike in
    // the refused cases above.
    pa->set_enabled(false);
    ContactEvents::RaiseCollisionEnter(ca, cb);
    EXPECT_EQ(pa->heard.size(), 1u);
}

TEST_F(ContactEventsTest, TwoDimensionalContacts) {
    auto a2 = a->AddComponent<Collider2D>();
    auto b2 = b->AddComponent<Collider2D>();
    EXPECT_TRUE(ContactEvents::RaiseCollisionEnter2D(a2, b2));
    // The same pair turns from solid to trigger between the calls, so the collision has to be
    // raised first.
    b2->isTrigger = true;
    EXPECT_TRUE(ContactEvents::RaiseTriggerEnter2D(a2, b2));
    EXPECT_EQ(pa->heard, (std::vector<std::string>{"collision2D B", "trigger2D B"}));
}

}  // namespace
}  // namespace engine
