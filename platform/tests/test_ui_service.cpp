#include <platform/error.h>
#include <platform/ui_service.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(UiService, ScreenOperationsRefuseWithoutAScreen) {
  EXPECT_THROW(ShowFormModal(nullptr, "TTesteDM"), Error);
  EXPECT_THROW(CriarDetalhe("TTesteDM", "CODIGO", nullptr), Error);
}
