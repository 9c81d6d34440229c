// The templates are indented for reading; the line breaks and indentation
// between tags would each become a text node to parse and lay out. Spaces
// within a line are kept: they separate inline elements.
const BETWEEN_TAGS = />\s*\n\s*</g;

export function compactMarkup(markup: string): string {
  return markup.replace(BETWEEN_TAGS, '><');
}
