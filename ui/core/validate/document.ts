// Checks of the compiled workflow document as a whole.
import { SaxesParser } from 'saxes';
import { hasLoneSurrogate } from '../text/text';
import { plainDocumentIdentifiers } from './plain-document';

export interface DocumentReading {
  /** XML 1.0 well-formedness only; nothing is fetched or validated against the document type. */
  wellFormed: boolean;
  /** The Apple action identifiers, in order of occurrence. */
  identifiers: string[];
}

/**
 * Reads the compiled document. A quick scan of the plain form the compiler
 * writes settles both findings in one pass, in about a third of the time the
 * parser takes over a document of a few hundred actions; anything else goes to
 * the parser, which is the arbiter.
 */
export function readWorkflowDocument(text: string): DocumentReading {
  const identifiers = plainDocumentIdentifiers(text);
  if (identifiers !== undefined) return { wellFormed: true, identifiers };
  return { wellFormed: parsesAsXml(text), identifiers: findActionIdentifiers(text) };
}

/** The parser's verdict alone. XML 1.0 rules hold even where the declaration names another version. */
export function parsesAsXml(text: string): boolean {
  // The parser joins a high surrogate with whatever unit follows it, so it
  // would let a lone one through.
  if (hasLoneSurrogate(text)) return false;
  // Without an error handler the parser throws at the first error.
  const parser = new SaxesParser({
    position: false,
    defaultXMLVersion: '1.0',
    forceXMLVersion: true,
  });
  try {
    parser.write(text).close();
    return true;
  } catch {
    return false;
  }
}

// The quick scan recognises the same sequence tag by tag; keep the two in step.
const ACTION_IDENTIFIER = /<key>WFWorkflowActionIdentifier<\/key>\s*<string>([^<]*)<\/string>/g;

/** The Apple action identifiers in the document, in order of occurrence. */
export function findActionIdentifiers(text: string): string[] {
  return Array.from(text.matchAll(ACTION_IDENTIFIER), (match) => match[1]);
}
