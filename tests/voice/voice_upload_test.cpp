// The upload request's body and headers, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/SystemTicks.hpp"
#include "voice/manager/VoiceUpload.hpp"

namespace tarvix::voice {
namespace {

// Checks the three pieces that make up an upload request: the multipart body, the headers that
// announce its boundary, and the boundary itself. Body and headers are compared with literal text,
// since the order and spelling of the parts count as well as their content. The boundary changes
// with the clock, so it is checked against readings taken around it.
TEST(VoiceUploadTest, TheBodyHoldsTheServerAndTheVoicePartsInOrder) {
    // The zero byte, the 0xFF and the line break inside the clip would be lost or changed if the
    // body treated it as text.
    const std::vector<uint8_t> clip = {'#', '!', 'A', 'M', 'R', '\n', 0x3C, 0x00, 0xFF, '\r', '\n'};
    const std::vector<uint8_t> body =
        VoiceUpload::Body("8dc0a1", "999", "0f8fad5b-d9cb-469f-a165-70867728950e", clip);
    const std::string expected =
        "--8dc0a1\r\n"
        "Content-Type: text/plain; charset=\"utf-8\"\r\n"
        "Content-disposition: form-data; name=\"server\"\r\n"
        "\r\n"
        "999\r\n"
        "--8dc0a1\r\n"
        "Content-Type: application/octet-stream\r\n"
        "Content-disposition: form-data; name=\"voice\"; "
        "filename=\"0f8fad5b-d9cb-469f-a165-70867728950e.amr\"\r\n"
        "\r\n" +
        std::string(clip.begin(), clip.end()) + "\r\n--8dc0a1--\r\n";
    EXPECT_EQ(std::string(body.begin(), body.end()), expected);
}

TEST(VoiceUploadTest, TheHeadersNameTheQuotedBoundary) {
    const std::vector<web::WebClient::Header> headers = VoiceUpload::Headers("8dc0a1");
    ASSERT_EQ(headers.size(), 4u);
    EXPECT_EQ(headers[0].name + ": " + headers[0].value, "User-Agent: Fennrook Game Voice Manager");
    EXPECT_EQ(headers[1].name + ": " + headers[1].value, "Accept: */*");
    EXPECT_EQ(headers[2].name + ": " + headers[2].value, "Accept-Encoding: identity");
    EXPECT_EQ(headers[3].name + ": " + headers[3].value,
              "Content-Type: multipart/form-data; boundary=\"8dc0a1\"");
}

TEST(VoiceUploadTest, TheBoundaryIsTheLocalDateTimeTicksInLowerCaseHex) {
    // Reading the clock before and after brackets the boundary's value without a fixed time.
    const int64_t before = engine::SystemTicks::LocalDateTimeTicks();
    const std::string boundary = VoiceUpload::NewBoundary();
    const int64_t after = engine::SystemTicks::LocalDateTimeTicks();
    // Checked before the conversion, because stoll would accept upper case and stop quietly at a
    // bad character.
    EXPECT_EQ(boundary.find_first_not_of("0123456789abcdef"), std::string::npos) << boundary;
    const int64_t ticks = std::stoll(boundary, nullptr, 16);
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
    // 2020-01-01 and 2100-01-01 counted from the year 1.
    EXPECT_GT(ticks, 637134336000000000);
    // At 100 ns a tick the two bounds lie 2524608000 seconds apart, which is 80 years.
    EXPECT_LT(ticks, 662380416000000000);
}

}  // namespace
}  // namespace tarvix::voice
