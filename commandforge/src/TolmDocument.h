// The XML command format: every document is one line, the declaration, the
// root cmd with its namespace declarations, the operation, and the
// parameter set with its service type:
//
//   <?xml version="1.0" encoding="utf-8" ?><cmd xmlns:tolm="..."><tolm:contents>
//   <tolm:operation>OP</tolm:operation><tolm:param_set servicetype="S">...
//   </tolm:param_set></tolm:contents></cmd>          (without the line breaks)
//
// Values in plain elements and in the service type are escaped; values in
// CDATA sections are written as they are, except that "]]>" is split across
// two sections so that no value can close its section early.
#pragma once

#include <string>
#include <string_view>

namespace commandforge {

std::string commonNamespaceURI();  // bound to the prefix tolm
std::string vendorNamespaceURI();  // bound to the prefix vkl

std::string escapeText(std::string_view value);
std::string escapeAttribute(std::string_view value);
// "<![CDATA[" value "]]>", with every "]]>" inside split.
std::string cdataSection(std::string_view value);

// The parameter elements of one document, in order.
class TolmParams {
 public:
  TolmParams& plain(std::string_view element, std::string_view value);
  TolmParams& cdata(std::string_view element, std::string_view value);
  TolmParams& open(std::string_view element);
  TolmParams& close(std::string_view element);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

enum class Namespaces { CommonOnly, CommonAndVendor };

std::string tolmDocument(std::string_view operation, std::string_view service,
                         const TolmParams& params, Namespaces namespaces = Namespaces::CommonOnly);

}  // namespace commandforge
