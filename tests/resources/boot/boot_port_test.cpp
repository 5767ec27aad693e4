// The resources' port for the boot: installed once, and one column of a package table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/boot/ResourcesBootPort.hpp"
#include "resources/tables/TablePackage.hpp"
#include "shell/boot/BootPorts.hpp"

namespace tarvix::resources {
namespace {

using Column = std::optional<std::vector<std::string>>;

TEST(ResourcesBootPort, ReadsOneColumnOfAPackageTableAndTellsAMissingTableApart) {
    testing::TablePackage package;
    package.add("list.csv", "Name,Path\na,p1\nb,\nc,p3\n");
    RegisterBootPort();
    shell::IBootResources* port = shell::BootPorts::Resources();
    ASSERT_NE(port, nullptr);
    RegisterBootPort();
    EXPECT_EQ(shell::BootPorts::Resources(), port);

    EXPECT_EQ(port->TableColumn("list.csv", "Path"), Column(std::vector<std::string>{"p1", "", "p3"}));
    // A missing column is an empty list; a missing table is none.
    EXPECT_EQ(port->TableColumn("list.csv", "Size"), Column(std::vector<std::string>{}));
    EXPECT_EQ(port->TableColumn("none.csv", "Path"), std::nullopt);
}

}  // namespace
}  // namespace tarvix::resources
