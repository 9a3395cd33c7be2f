// A single-pass scanner and writer for the printers' small, flat XML
// command documents.
//
// Instead of building a tree, the caller names the values it wants by paths;
// the scanner walks the document once and records where each value lies
// (byte offset and length in the document), and the writer copies the
// document with chosen values replaced.
//
// Request paths: elements separated by '/' (a '/' inside double quotes does
// not separate), each a tag name with the standard prefix of its namespace,
// optionally followed by attributes written name="value":
//
//   cmd/tolm:contents/tolm:param_set servicetype="print"/tolm:jobID
//
// An attribute written without ="value" as the last attribute of the last
// element asks for that attribute's (quoted) value instead of the text:
//
//   cmd/tolm:contents/tolm:param_set servicetype
//
// The scanner is deliberately not a full XML parser, and callers rely on
// that: text stays raw (entities are not decoded), text is trimmed of
// trailing white space, a document that ends before its root element is
// closed is accepted, the first declaration of a known namespace wins for
// the whole document, and a document prefix of a known namespace is mapped
// to the standard prefix ("tolm", "vkl", "zepn", "ikw") wherever it appears.
#pragma once

#include <stdint.h>  // NOLINT: a C interface

#ifdef __cplusplus
extern "C" {
#endif

// Return values of the entry points.
enum {
  kClXmlNoErr = 0,
  kClXmlErrArguments = -2,
  kClXmlErrNoDeclaration = -3,
  kClXmlErrDeclarationNotFirst = -4,
  kClXmlErrShortMarkup = -5,
  kClXmlErrUnclosed = -6,
  kClXmlErrBadStartTag = -7,
  kClXmlErrBadAttribute = -8,
  kClXmlErrItemWithoutPath = -9,
  kClXmlErrMismatchedEndTag = -10,
  kClXmlErrNoMemory = -11,
  kClXmlErrOutputTooSmall = -12,
  kClXmlErrRootNotCmd = -13,
};

// Statuses of one requested item (and kinds of a match).
enum {
  kClXmlItemFound = 1,
  kClXmlItemNotFound = -101,
  kClXmlItemWithoutText = -102,   // the element holds no text of its own
  kClXmlItemEmptyElement = -103,  // the element is written empty (<a/>)
};

// Strict mode checks that the root is cmd; common mode accepts any root.
enum { kClXmlModeStrict = 0, kClXmlModeCommon = 4096 };

typedef struct ClXmlRequestItem {
  const uint8_t* path;  // not zero-terminated
  uint64_t pathLength;
  uint64_t foundOffset;     // out: where the value starts in the document
  uint64_t foundLength;     // out
  const uint8_t* newValue;  // in: replacement for ClXmlWrite, or null
  uint64_t outputOffset;    // out of ClXmlWrite: where the value stands in the output
  uint64_t newValueLength;  // in
  int32_t status;           // out: kClXmlItem...
} ClXmlRequestItem;

typedef struct ClXmlRequest {
  const uint8_t* document;  // not zero-terminated
  uint64_t documentLength;
  uint8_t* output;      // buffer of ClXmlWrite
  uint64_t outputSize;  // in: capacity; out: bytes written, or bytes needed after -12
  ClXmlRequestItem* items;
  uint32_t itemCount;
  uint64_t stopOffset;  // out: where the scan stopped (after -4: where the declaration starts)
} ClXmlRequest;

typedef struct ClXmlMatch {
  uint64_t offset;
  uint64_t length;
} ClXmlMatch;

typedef struct ClXmlListItem {
  const uint8_t* path;
  uint64_t pathLength;
  ClXmlMatch* matches;  // out: every match in document order; null on entry
  uint64_t matchCount;
  int32_t status;
} ClXmlListItem;

typedef struct ClXmlRequestList {
  const uint8_t* document;
  uint64_t documentLength;
  uint8_t* output;      // not used
  uint64_t outputSize;  // not used
  ClXmlListItem* items;
  uint32_t itemCount;
  uint64_t stopOffset;
} ClXmlRequestList;

// Strict mode; each item gets its first match, or kClXmlItemNotFound.
int32_t ClXmlRequestParameter(ClXmlRequest* request);
// The same in common mode.
int32_t ClComXmlRequestParameter(ClXmlRequest* request);
// Strict mode; each item gets all its matches (free them with
// ClXmlRequestParameterListFree). An item whose matches are not null on
// entry gives -2.
int32_t ClXmlRequestParameterList(ClXmlRequestList* list);
int32_t ClXmlRequestParameterListFree(ClXmlRequestList* list);
// ClXmlRequestParameter, then ClXmlWrite when that succeeded.
int32_t ClXmlReplaceParameter(ClXmlRequest* request);
// Writes the document with each item's new value in place of its found
// value. -12 with outputSize set to the size needed when the buffer is short.
int32_t ClXmlWrite(ClXmlRequest* request);

// The allocator all of the above use (zero-filled blocks).
void* ClXmlMemAlloc(uint64_t size);
void ClXmlMemFree(void* block);

#ifdef __cplusplus
}  // extern "C"
#endif
