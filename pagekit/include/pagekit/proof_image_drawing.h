// A page's proof image drawn for a window, as the preview's and the free
// layout's image data ask for it: from a document of the worker's own in
// the background when background drawing is on (platform::BackgroundDrawing),
// otherwise from the shared document here and now. One drawing at a time:
// a newer one, cancel() or the drawing's end drops the one under way.
//
// The drawing is handed to `deliver` on the main loop; a drawing that
// arrives after this object is gone is dropped, so the owner may hand a
// delivery that uses itself. After a background drawing is delivered the
// owner's "when drawn" call asks the views to redraw (a drawing made here
// is in place before start() returns, with nothing to redraw).
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/graphics/background_drawing.h"
#include "platform/graphics/pdf_document.h"

namespace pagekit {

template <class Image>
class ProofImageDrawing {
 public:
  using Drawn = std::shared_ptr<Image>;
  using Document = std::shared_ptr<const platform::PdfDocument>;
  // Draws into the image from the document the drawing reads (none when
  // there is none or it cannot be opened again on the worker).
  using Draw = std::function<void(Image& image, const Document& document)>;

  ProofImageDrawing() = default;
  ~ProofImageDrawing() { cancel(); }
  ProofImageDrawing(const ProofImageDrawing&) = delete;
  ProofImageDrawing& operator=(const ProofImageDrawing&) = delete;

  // Called on the main loop after a drawing made in the background was
  // delivered.
  void setWhenDrawn(std::function<void()> whenDrawn) { whenDrawn_ = std::move(whenDrawn); }

  // Draws `image` (the owner's copy, drawn only here) from `document` with
  // `draw` and hands it to `deliver`.
  void start(Drawn image, Document document, Draw draw, std::function<void(Drawn)> deliver) {
    // A drawing still under way would otherwise be delivered over this one.
    cancel();
    const bool background = platform::BackgroundDrawing::enabled();
    ticket_ = platform::BackgroundDrawing::start<Drawn>(
        [image = std::move(image), document = std::move(document), background,
         draw = std::move(draw)](const platform::DrawingTicket&) {
          draw(*image, platform::BackgroundDrawing::documentForDrawing(document, background));
          return image;
        },
        [this, alive = std::weak_ptr<const bool>(alive_), background,
         deliver = std::move(deliver)](Drawn drawn) {
          if (alive.expired()) return;
          deliver(std::move(drawn));
          ticket_.reset();
          if (background && whenDrawn_) whenDrawn_();
        });
    // Delivered already when drawn here.
    if (!background) ticket_.reset();
  }

  // The drawing under way, if any, is not wanted any more.
  void cancel() {
    if (ticket_) ticket_->cancel();
    ticket_.reset();
  }

 private:
  std::shared_ptr<platform::DrawingTicket> ticket_;
  std::function<void()> whenDrawn_;
  // Tells a delivery whether this object still exists.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace pagekit
