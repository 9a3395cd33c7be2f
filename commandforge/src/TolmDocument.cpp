/*
 * Builds the XML commands by appending to strings. Callers chain TolmParams calls, which add
 * elements to text_ in call order, then pass the result to tolmDocument, which wraps it in the
 * declaration, root and parameter set. Values are escaped or split on their way into text_, while
 * element names go in unchanged.
 */
#include "TolmDocument.h"

#include <platform/core/text_encoding.h>
#include <suite/vendor.h>

namespace commandforge {

std::string commonNamespaceURI() {
  return std::string("http://") + SUITE_VENDOR_XML_HOST + "/ns/cmd/2008/07/common/";
}

std::string vendorNamespaceURI() {
  return std::string("http://") + SUITE_VENDOR_XML_HOST + "/ns/cmd/2008/07/kelvo/";
}

std::string escapeText(std::string_view value) {
  std::string out;
  platform::appendXMLEscaped(out, value, platform::XMLEscapes::ElementText);
  return out;
}

std::string escapeAttribute(std::string_view value) {
  std::string out;
  platform::appendXMLEscaped(out, value, platform::XMLEscapes::QuotedAttribute);
  return out;
}

std::string cdataSection(std::string_view value) {
  std::string out = "<![CDATA[";
  // For "a]]>b" the first pass writes "a]]", closes and reopens the section and leaves ">b", so a
  // parser that joins the two sections reads the value back unchanged.
  for (std::size_t at = value.find("]]>"); at != std::string_view::npos; at = value.find("]]>")) {
    // "]]" ends one section, ">" starts the next.
    out.append(value.substr(0, at + 2));
    out += "]]><![CDATA[";
    value.remove_prefix(at + 2);
  }
  out.append(value);
  out += "]]>";
  return out;
}

TolmParams& TolmParams::plain(std::string_view element, std::string_view value) {
  open(element);
  text_ += escapeText(value);
  return close(element);
}

TolmParams& TolmParams::cdata(std::string_view element, std::string_view value) {
  open(element);
  text_ += cdataSection(value);
  return close(element);
}

// Used alone for elements that hold other elements; the caller must close them under the same
// name, innermost first.
TolmParams& TolmParams::open(std::string_view element) {
  text_ += '<';
  text_ += element;
  text_ += '>';
  return *this;
}

TolmParams& TolmParams::close(std::string_view element) {
  text_ += "</";
  text_ += element;
  text_ += '>';
  return *this;
}

std::string tolmDocument(std::string_view operation, std::string_view service,
                         const TolmParams& params, Namespaces namespaces) {
  std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><cmd xmlns:tolm=\"";
  document += commonNamespaceURI();
  document += '"';
  if (namespaces == Namespaces::CommonAndVendor) {
    document += " xmlns:vkl=\"";
    document += vendorNamespaceURI();
    document += '"';
  }
  document += "><tolm:contents><tolm:operation>";
  document += escapeText(operation);
  document += "</tolm:operation><tolm:param_set servicetype=\"";
  document += escapeAttribute(service);
  document += "\">";
  // Inserted as it stands: the values were escaped when they were added, and escaping again would
  // turn the tags into text.
  document += params.text();
  document += "</tolm:param_set></tolm:contents></cmd>";
  return document;
}

}  // namespace commandforge
