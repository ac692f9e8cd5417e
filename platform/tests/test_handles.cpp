#include <platform/error.h>
#include <platform/handles.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class TTesteDM : public DataModule {};
class TOutroDM : public DataModule {};

const ClassRegistrar regTeste{{.name = "TTesteDM", .kind = "DM", .create = fabrica<TTesteDM>}};

}  // namespace

TEST(Handles, NameLiveObjectsOfTheExpectedType) {
  auto dm = CriarDMNovo("TTesteDM");
  const QString h = HandleFor(dm.get());
  EXPECT_EQ(HandleFor(dm.get()), h);
  EXPECT_EQ(FromHandle<TTesteDM>(h), dm.get());
  EXPECT_THROW(FromHandle<TOutroDM>(h), Error);
  for (const char* ruim : {"", "obj:", "obj:999999", "140737488355328", "obj:1; drop"}) {
    SCOPED_TRACE(ruim);
    EXPECT_THROW(FromHandle<DataModule>(ruim), Error);
  }
  dm.reset();
  EXPECT_THROW(FromHandle<DataModule>(h), Error);  // stale
  auto outro = CriarDMNovo("TTesteDM");
  EXPECT_NE(HandleFor(outro.get()), h);  // never reused, even at the same address
}
