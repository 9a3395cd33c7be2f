// A CUPS ticket on a dialog over a sample model's PPD (a variant of a
// fixture), with the model's capability model.
#pragma once

#include <gtest/gtest.h>

#include "suitetest/model_accessors.h"
#include "platform/core/paths.h"
#include "suitetest/ppd_variants.h"
#include "printmodel/cups_ticket.h"
#include "suitetest/scoped_environment.h"
#include "suitetest/temp_root.h"

namespace printmodeltest {

// A dialog on a sample model's PPD, by default the command-table model's
// (A4 595.28 x 841.89 points, imageable 8.5 14.17 586.78 833.39; letter
// 612 x 792, imageable 8.5 14.17 603.5 783.5; HWMargins 8.5 14.17 8.5 8.5),
// with its capability model: over the model's own accessors unless the test
// gives others.
class TicketOnSampleModel : public ::testing::Test {
 protected:
  void SetUp() override { openModel({}); }
  void openModel(const suitetest::PPDVariant& variant, const std::string& fixture = "kelvo-klv-l6200.ppd",
                 ZEPPrintCapabilities2::AccessorMakers makers =
                     ZEPPrintCapabilities2::AccessorMakers::factories()) {
    const std::filesystem::path ppd = suitetest::writePPDVariant(root_.path(), "queue.ppd", fixture, variant);
    auto model =
        modelForPPD(ppd, std::move(makers), std::make_shared<ZEPPrintSettings2>());
    ASSERT_NE(model, nullptr);
    auto opened = platform::PrintDialogHost::openPPDFile(ppd);
    ASSERT_TRUE(opened.ok()) << opened.message();
    host_ = std::shared_ptr<platform::PrintDialogHost>(std::move(opened).value());
    model_ = model;
    ticket_ = ZEPCupsCommonTicket2::initWithCallback(host_, std::move(model));
    ASSERT_NE(ticket_, nullptr);
  }

  suitetest::TempRoot root_;
  suitetest::ScopedEnvironment install_{platform::kInstallDirEnvironmentVariable,
                                        std::string(PRINTMODEL_INSTALL_DIR)};
  std::shared_ptr<platform::PrintDialogHost> host_;
  std::shared_ptr<ZEPPrintCapabilities2> model_;
  std::shared_ptr<ZEPCupsCommonTicket2> ticket_;
};

}  // namespace printmodeltest
