// QualityMediaPDE2: the media type pop-up (a flat list, or for model IDs of
// 378 and above a menu of media groups whose items open submenus), its
// titles while and after the menu is open, and the two warning icons.
#include "dialogpane/bundle.h"
#include "dialogpane/quality_media_pde.h"
#include "dialogshell/resource.h"
#include "dialogshell/shell_helpers.h"
#include "panel_values.h"
#include "platform/ui/image.h"
#include "platform/ui/notifications.h"
#include "printercore/folder.h"
#include "printercore/utils.h"

namespace {

using platform::Value;
using platform::ui::Menu;
using platform::ui::MenuItem;

using dialogpane::qm::groupOfCategory;
using dialogpane::qm::kMediaGroups;
using dialogpane::qm::MediaGroup;

}  // namespace

// Looks at the model ID alone, not at what is selected in the menu: 377 gives the flat list, 378
// gives the menu of groups.
bool QualityMediaPDE2::isSubMenuSelected() const { return modelID() >= 378; }

void QualityMediaPDE2::initializeMediaTypePopup() {
  platform::ui::PopUpButton* popup = o_.mediaTypePopup;
  if (popup != nullptr) {
    popup->setTarget(this);
    popup->setAction("requestNewMediaType:", [this](Object* s) { requestNewMediaType(s); });
    popup->removeAllItems();
    const auto media = printCapabilities_->defValuesForKey("KLVQMediaType");
    if (!isSubMenuSelected()) {
      if (auto names = printCapabilities_->defValueNamesForKey("KLVQMediaType"))
        popup->addItemsWithTitles(*names);
      // Names and values come from two separate lists, so item i gets the right value only while
      // both lists keep the same order. requestNewMediaType is the action for a choice in this
      // list.
      for (std::size_t i = 0; media && i < media->size(); ++i)
        if (auto* item = popup->itemAtIndex(static_cast<long>(i)))
          item->setRepresentedObject((*media)[i]);
    } else {
      std::vector<std::shared_ptr<Menu>> submenus;
      // The titles and the submenus are pushed in table order but later looked up by
      // group.position, so kMediaGroups must run through the positions from 0 upwards without
      // gaps. Clearing first keeps a second call from shifting the indexes.
      mediaGroupingNames_.clear();
      for (const auto& group : kMediaGroups) {
        const std::string title = text("KLVQMediaGroupingType", group.title);
        auto item = std::make_shared<MenuItem>(title);
        popup->menu()->insertItem(item, group.position);
        mediaGroupingNames_.push_back(title);
        // The group at position 0 has no submenu. A null entry is still pushed for it, so that
        // submenus[3] is the menu of position 3.
        auto submenu = group.position == 0 ? nullptr : std::make_shared<Menu>();
        if (submenu != nullptr) item->setSubmenu(submenu);
        submenus.push_back(submenu);
      }
      popup->setAutoenablesItems(false);
      if (submenus[3] != nullptr) submenus[3]->setAutoenablesItems(false);  // category 1003 only
      auto& centre = platform::NotificationCenter::defaultCenter();
      // Just before the menu opens the group titles go back on the items; when tracking of the
      // main menu or of a submenu ends, the current medium's name replaces its group's title. The
      // submenus are observed too, because a choice can end in one of them.
      centre.addObserver(platform::ui::kPopUpButtonWillPopUpNotification, popup,
                         [this](const platform::Notification&) { updateMediaTitles(); }, this);
      centre.addObserver(platform::ui::kMenuDidEndTrackingNotification, popup->menu().get(),
                         [this](const platform::Notification&) { restoreMediaType(); }, this);
      for (const auto& submenu : submenus)
        if (submenu != nullptr)
          centre.addObserver(platform::ui::kMenuDidEndTrackingNotification, submenu.get(),
                             [this](const platform::Notification&) { restoreMediaType(); }, this);
      std::vector<bool> filled(std::size(kMediaGroups), false);
      // Sorts the media into the submenus by category. A medium whose category belongs to no group
      // is left out of the menu.
      for (std::size_t i = 0; media && i < media->size(); ++i) {
        const Value& mediaType = (*media)[i];
        const std::int16_t category =
            printmodel::shortValue(printCapabilities_->getMediaCategoryID(mediaType));
        const MediaGroup* group = groupOfCategory(category);
        if (group == nullptr) continue;
        filled[static_cast<std::size_t>(group->position)] = true;
        if (group->position == 0) continue;  // counted, no item
        auto item = std::make_shared<MenuItem>(text(
            "KLVQMediaType", printCapabilities_->convertMediaIDFromNumberToShort(mediaType)));
        item->setRepresentedObject(mediaType);
        item->setTarget(this);
        item->setAction("requestNewMediaType:", [this](Object* s) { requestNewMediaType(s); });
        item->setKeyEquivalent("");
        // Position 0 was skipped above, so the submenu pointer is not null here.
        submenus[static_cast<std::size_t>(group->position)]->addItem(item);
      }
      popup->itemAtIndex(0)->setRepresentedObject(Value(200));
      // Groups without media are hidden and not removed, because the title methods and
      // restoreMediaType find items by their fixed position.
      for (const auto& group : kMediaGroups)
        if (!filled[static_cast<std::size_t>(group.position)])
          popup->itemAtIndex(group.position)->setHidden(true);
      // Index -1 clears the selection, so no group counts as chosen until a medium is set.
      popup->selectItemAtIndex(-1);
    }
  }
  if (o_.mediaTypeTitle != nullptr) o_.mediaTypeTitle->setStringValue(optionTitle("KLVQMediaType", true));
  // The warning picture of both icons, from the extension's bundle.
  if (auto bundle = dialogshell::bundleHoldingExtensionClasses()) {
    if (auto image = dialogpane::bundleTIFF(*bundle, "media_attention")) {
      if (o_.mediaUpdateIcon != nullptr) o_.mediaUpdateIcon->setImage(image);
      if (o_.mediaCorrectionIcon != nullptr) o_.mediaCorrectionIcon->setImage(image);
    }
  }
}

// Does the same as updateMediaTitles and also makes the closed button show the selected item's new
// title.
void QualityMediaPDE2::updateMediaTitle() {
  if (o_.mediaTypePopup == nullptr || mediaGroupingNames_.empty()) return;
  // Position 0 keeps its title. Reading up to index 18 needs at least 19 stored names; the flat
  // list stores none, and the empty test above returns for it.
  for (long position = 1; position <= 18; ++position) {
    if (auto* item = o_.mediaTypePopup->itemAtIndex(position))
      item->setTitle(mediaGroupingNames_[static_cast<std::size_t>(position)]);
    o_.mediaTypePopup->synchronizeTitleAndSelectedItem();
  }
}

// Runs as the pop-up is about to open, so that a group last shown under its medium's name reads as
// a group again.
void QualityMediaPDE2::updateMediaTitles() {
  if (o_.mediaTypePopup == nullptr || mediaGroupingNames_.empty()) return;
  for (long position = 1; position <= 18; ++position)
    if (auto* item = o_.mediaTypePopup->itemAtIndex(position))
      item->setTitle(mediaGroupingNames_[static_cast<std::size_t>(position)]);
}

void QualityMediaPDE2::restoreMediaType() {
  if (o_.mediaTypePopup == nullptr) return;
  // The medium is read from the current settings and not from the menu, so closing the menu
  // without a choice brings back the medium that was already set.
  const Value mediaType = currentSettings_->valueForKey("KLVQMediaType");
  const MediaGroup* group =
      groupOfCategory(printmodel::shortValue(printCapabilities_->getMediaCategoryID(mediaType)));
  if (group == nullptr) return;
  MenuItem* item = o_.mediaTypePopup->itemAtIndex(group->position);
  // The title is replaced only while the item still shows its group's name. The main menu and a
  // submenu may both report the end of tracking, and a second call then finds nothing to change.
  if (item != nullptr && item->title() == text("KLVQMediaGroupingType", group->title))
    item->setTitle(
        text("KLVQMediaType", printCapabilities_->convertMediaIDFromNumberToShort(mediaType)));
  o_.mediaTypePopup->synchronizeTitleAndSelectedItem();
}

void QualityMediaPDE2::setMediaUpdateIcon() {
  if (o_.mediaUpdateIcon == nullptr) return;
  // Hidden first, so that each early return below leaves no icon from an earlier state.
  o_.mediaUpdateIcon->setHidden(true);
  if (printer_ == nullptr) return;
  const auto remote = printer_->isRemote();
  // A failed query counts like a remote printer: the icon stays hidden.
  if (!remote.ok() || *remote || !IsConnectionSupportedMediaUpdate(printCapabilities_->deviceURI()))
    return;
  if (printCapabilities_->isStatusTypeSupported() && printCapabilities_->isXrmpTypeSupported()) {
    // With both status types supported the model ID decides and the times below are not compared:
    // 585 shows message 402, 586 shows nothing.
    if (modelID() >= 586) return;
    o_.mediaUpdateIcon->setToolTip(text("KLVQPDEMessage", 402));
    o_.mediaUpdateIcon->setHidden(false);
    return;
  }
  const Value database = printCapabilities_->popDBTime();
  const Value header = printCapabilities_->popHeaderTime();
  if (database.isNull() || header.isNull()) return;
  // A difference in either direction shows the icon, not just an older database. A missing time
  // was ruled out above.
  if (database.intValue() != header.intValue()) {
    o_.mediaUpdateIcon->setToolTip(text("KLVQPDEMessage", 110));
    o_.mediaUpdateIcon->setHidden(false);
  }
}

void QualityMediaPDE2::setMediaCorrectionIcon() {
  if (o_.mediaCorrectionIcon == nullptr) return;
  o_.mediaCorrectionIcon->setHidden(true);
  if (printer_ == nullptr) return;
  const auto remote = printer_->isRemote();
  // The reverse of the update icon: this one is for remote printers, so for the same isRemote
  // answer at most one of the two is visible.
  if (!remote.ok() || !*remote) return;
  // The first profile path that does not exist is enough to show the icon. Without a list of paths
  // the loop has nothing to do and the icon stays hidden.
  for (const auto& path : printCapabilities_->profilePaths().value_or(std::vector<std::string>{})) {
    if (!VQUtilsDoesPathExist(path.c_str(), false)) {
      o_.mediaCorrectionIcon->setToolTip("");
      o_.mediaCorrectionIcon->setToolTip(text("KLVQPDEMessage", 111));
      o_.mediaCorrectionIcon->setHidden(false);
      return;
    }
  }
}
