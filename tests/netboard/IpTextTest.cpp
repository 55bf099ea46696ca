#include "IpText.h"

#include <gtest/gtest.h>

namespace {

struct IpCase
{
    const char *text;
    bool valid;
};

void PrintTo(const IpCase &c, std::ostream *out)
{
    *out << '"' << c.text << "\" " << (c.valid ? "valid" : "invalid");
}

class IpTextTest : public ::testing::TestWithParam<IpCase>
{
};

TEST_P(IpTextTest, FollowsTheFourRules)
{
    EXPECT_EQ(IsValidIpText(QString::fromUtf8(GetParam().text)), GetParam().valid)
        << "text: \"" << GetParam().text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, IpTextTest,
    ::testing::Values(
        IpCase{"192.168.0.10", true},
        IpCase{"255.255.255.255", true},
        IpCase{"1.0.0.0", true},
        // a zero part may be written with several zeros, except the first part
        IpCase{"10.0.00.1", true},
        IpCase{"10.000.0.000", true},
        IpCase{"10.1.1.0000", true},      // the last part has no length limit
        IpCase{"192.168.001.10", false},  // leading zero of a non-zero part
        IpCase{"10.1.1.01", false},
        IpCase{"010.1.1.1", false},       // first part begins with 0
        IpCase{"0.1.1.1", false},
        IpCase{"0.0.0.0", false},
        IpCase{"  0.  0.  0.  0", false}, // placeholder of an adapter without address
        IpCase{"1.2.3", false},           // three dots needed
        IpCase{"1.2.3.4.5", false},
        IpCase{"1.2.3.", false},          // empty last part
        IpCase{".1.2.3", false},
        IpCase{"1..2.3", false},
        IpCase{"1234.1.1.1", false},      // dot positions: a part of 4 characters
        IpCase{"1.1234.1.1", false},
        IpCase{"1.1.1234.1", false},
        IpCase{"256.1.1.1", false},
        IpCase{"1.1.1.256", false},
        IpCase{"1.1.1.99999999999999999999", false}, // no overflow into a small value
        IpCase{"1.00.0.000", true},
        IpCase{"1.1.1.1 ", false},
        IpCase{" 1.1.1.1", false},
        IpCase{"-1.1.1.1", false},
        IpCase{"1.1.1.a", false},
        IpCase{"1.1.1.-1", false},
        IpCase{"1.1.1.\u0661", false},    // a digit, but not 0-9
        IpCase{"", false},
        IpCase{"Address family not supported", false}));

} // namespace
