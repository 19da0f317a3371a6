// The simulated consent SDK: what each answer of the player leaves behind.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ads/ConsentController.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/core/World.h"

namespace lh {

TEST(ConsentInformationTest, EachAnswerLeavesItsStatus) {
    struct Case {
        ConsentAnswer answer;
        ConsentStatus before;
        bool error;
        ConsentStatus after;
        bool canRequestAds;
    };
    const Case cases[] = {
        {ConsentAnswer::Allowed, ConsentStatus::Unknown, false, ConsentStatus::Obtained, true},
        {ConsentAnswer::NotYet, ConsentStatus::Unknown, false, ConsentStatus::Required, false},
        {ConsentAnswer::Error, ConsentStatus::Unknown, true, ConsentStatus::Unknown, false},
        // A returning player keeps what an earlier run obtained.
        {ConsentAnswer::NotYet, ConsentStatus::Obtained, false, ConsentStatus::Obtained, true},
        {ConsentAnswer::Error, ConsentStatus::Obtained, true, ConsentStatus::Obtained, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ConsentInformation::StatusName(c.before) + std::string(" answered ") +
                     std::to_string(static_cast<int>(c.answer)));
        Log log;
        World world{log};
        auto* controller = world.CreateObject("Consent")->AddComponent<ConsentController>();
        controller->tagForUnderAgeOfConsent = true;
        ConsentInformation& consent = ConsentInformation::Of(world);
        consent.SetStatus(c.before);
        consent.answer = c.answer;
        bool done = false;
        std::optional<std::string> error;
        controller->GatherConsent([&](std::optional<std::string> e) {
            done = true;
            error = std::move(e);
        });
        EXPECT_FALSE(done) << "answers come from a later frame";
        for (int k = 0; k < 15; ++k) world.Step(1.0 / 60.0);
        ASSERT_TRUE(done);
        EXPECT_EQ(error.has_value(), c.error);
        if (c.error) {
            EXPECT_EQ(*error, consent.errorText);
        }
        EXPECT_EQ(consent.Status(), c.after);
        EXPECT_EQ(controller->CanRequestAds(), c.canRequestAds);
        EXPECT_EQ(controller->ConsentStatusName(), ConsentInformation::StatusName(c.after));
        EXPECT_TRUE(consent.LastParameters().tagForUnderAgeOfConsent);
    }
}

}  // namespace lh
