// The capability model's construction, accessor replacement and teardown.
#include "accessors/common_accessor_factory.h"
#include "dialogshell/resource.h"
#include "printmodel/print_capabilities.h"

// The header accessor's factory joins the accessor library with its
// media-database back end; until then the model cannot be made with the
// library's factories alone.
#if __has_include("accessors/pop_header_accessor_factory.h")
#include "accessors/pop_header_accessor_factory.h"
#define PRINTMODEL_HAVE_POP_HEADER_FACTORY 1
#endif

ZEPPrintCapabilities2::AccessorMakers ZEPPrintCapabilities2::AccessorMakers::factories() {
  AccessorMakers makers;
  makers.database = [](ppd_file_t* ppd) { return accessors::openMediaDatabase(ppd); };
  makers.common = [](std::int16_t modelID, ppd_file_t* ppd,
                     const accessors::SharedMediaDatabase& database) {
    return CommonAccessorFactory::newInstance(modelID, ppd, database);
  };
#ifdef PRINTMODEL_HAVE_POP_HEADER_FACTORY
  makers.header = [](ppd_file_t* ppd, const accessors::SharedMediaDatabase& database) {
    return POPHeaderAccessorFactory::POPHeaderAccessorInstance(ppd, database);
  };
#else
  makers.header = [](ppd_file_t*, const accessors::SharedMediaDatabase&) {
    return std::unique_ptr<POPHeaderAccessorBase>();
  };
#endif
  return makers;
}

std::shared_ptr<ZEPPrintCapabilities2> ZEPPrintCapabilities2::initWithZEPPrintInfo(
    std::shared_ptr<ZEPPrintInfo2> printInfo, const char* ppdPath, AccessorMakers makers) {
  if (printInfo == nullptr) return nullptr;
  std::shared_ptr<ZEPPrintCapabilities2> model(new ZEPPrintCapabilities2());
  model->zepPrintInfo_ = std::move(printInfo);
  model->makers_ = std::move(makers);
  model->ownedPPD_ = platform::ppd::open(ppdPath);
  model->ppd_ = model->ownedPPD_.get();
  if (!model->makeAccessors()) return nullptr;
  return model;
}

std::shared_ptr<ZEPPrintCapabilities2> ZEPPrintCapabilities2::initWithZEPPrintInfoAndOpenPPD(
    std::shared_ptr<ZEPPrintInfo2> printInfo, ppd_file_t* ppd, AccessorMakers makers) {
  if (printInfo == nullptr) return nullptr;
  std::shared_ptr<ZEPPrintCapabilities2> model(new ZEPPrintCapabilities2());
  model->zepPrintInfo_ = std::move(printInfo);
  model->makers_ = std::move(makers);
  model->ppd_ = ppd;  // remembered, never closed here
  if (!model->makeAccessors()) return nullptr;
  return model;
}

bool ZEPPrintCapabilities2::makeAccessors() {
  // The old accessors go before the PPD they were made for.
  base_.reset();
  popheaderbase_.reset();
  paperSizesBySupply_.clear();
  rotatableSizesBySettings_.clear();
  overMarginRollByQuery_.clear();
  mediaTypesBySupply_.clear();
  productTypeNimbraSeries_.reset();
  lpqkPAPERSIZE_ = nullptr;
  rval_ = tagRVAL{};
  const std::int16_t model = printmodel::shortValue(zepPrintInfo_->modelID());
  // Both accessors read one opening of the PPD's media database; it closes
  // with the last of them.
  const accessors::SharedMediaDatabase database =
      makers_.database ? makers_.database(ppd_) : nullptr;
  if (makers_.common) base_ = makers_.common(model, ppd_, database);
  if (makers_.header) popheaderbase_ = makers_.header(ppd_, database);
  if (base_ == nullptr || popheaderbase_ == nullptr) return false;
  rval_ = base_->GetRVAL();
  lpqkPAPERSIZE_ = rval_.lpQKPAPERSIZE;
  return lpqkPAPERSIZE_ != nullptr;
}

bool ZEPPrintCapabilities2::updateCommonAccessor(platform::ppd::File ppd) {
  // The model owns its PPD: the accessors made for the old one go first,
  // then the old PPD is closed as the new one takes its place.
  base_.reset();
  popheaderbase_.reset();
  validationMemo_.clear();
  ticketCopyMemo_.clear();
  mediaID2Index_.reset();
  defaultSupplyWidthLimits_.reset();
  ownedPPD_ = std::move(ppd);
  ppd_ = ownedPPD_.get();
  return makeAccessors();
}

bool ZEPPrintCapabilities2::updateCommonAccessor(ppd_file_t* ppdHeldElsewhere) {
  base_.reset();
  popheaderbase_.reset();
  validationMemo_.clear();
  ticketCopyMemo_.clear();
  mediaID2Index_.reset();
  defaultSupplyWidthLimits_.reset();
  ownedPPD_.reset();
  ppd_ = ppdHeldElsewhere;
  return makeAccessors();
}

const std::shared_ptr<ZEPResource2>& ZEPPrintCapabilities2::extensionResource() const {
  if (extensionResource_ == nullptr)
    extensionResource_ =
        ZEPResource2::initWithPDEBundle(dialogshell::bundleHoldingExtensionClasses(), modelID());
  return extensionResource_;
}
