// Checks of the compiled workflow document as a whole.
import { SaxesParser } from 'saxes';

/**
 * XML 1.0 well-formedness only. The document type declaration is read as
 * syntax; nothing is fetched or validated against it.
 */
export function isWellFormedXml(text: string): boolean {
  // Without an error handler the parser throws at the first error.
  const parser = new SaxesParser({ position: false });
  try {
    parser.write(text).close();
    return true;
  } catch {
    return false;
  }
}

const ACTION_IDENTIFIER = /<key>WFWorkflowActionIdentifier<\/key>\s*<string>([^<]*)<\/string>/g;

/** The Apple action identifiers in the document, in order of occurrence. */
export function findActionIdentifiers(text: string): string[] {
  return Array.from(text.matchAll(ACTION_IDENTIFIER), (match) => match[1]);
}
