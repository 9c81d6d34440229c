// Text rules shared across the authoring core: lines of multi-line values,
// the white-space set used wherever text is trimmed, `{{Name}}` variable
// tokens and the variable-name rule.

const LINE_BREAK = /\r?\n/;

/** The lines of a multi-line value: split at each line feed or carriage return plus line feed. */
export function splitLines(text: string): string[] {
  return text.split(LINE_BREAK);
}

// The white-space set is tab, line feed, vertical tab, form feed, carriage
// return, space, no-break space, U+FEFF, every other space separator, line
// and paragraph separators: exactly what the engine's own trim removes. The
// built-in trim is also linear, where an end-anchored pattern such as /\s+$/
// takes quadratic time over a long inner run of spaces.

/** The text without white space at either end. */
export function trimWhiteSpace(text: string): string {
  return text.trim();
}

/** True when the text is empty or holds only white space. */
export function isBlank(text: string): boolean {
  return text.trim() === '';
}

// A letter, then at most 39 letters, digits, spaces, underscores or hyphens.
const NAME = '[A-Za-z][A-Za-z0-9 _-]{0,39}';
const VARIABLE_NAME = new RegExp(`^${NAME}$`);
const TOKEN = new RegExp(`\\{\\{(${NAME})\\}\\}`, 'g');

/** A `{{Name}}` reference inside a value; `start` and `end` are UTF-16 offsets. */
export interface VariableToken {
  readonly name: string;
  readonly start: number;
  readonly end: number;
}

/**
 * The tokens of a text, scanning left to right without overlap: in
 * "{{{Name}}}" the token starts at the second brace. Brace runs that break
 * the name rule stay literal text.
 */
export function findVariableTokens(text: string): VariableToken[] {
  const tokens: VariableToken[] = [];
  // Most values hold no braces at all; skip the regular expression for them.
  if (!text.includes('{{')) return tokens;
  // An exec loop: matchAll's iterator costs about twice as much per value.
  TOKEN.lastIndex = 0;
  for (let match = TOKEN.exec(text); match !== null; match = TOKEN.exec(text)) {
    tokens.push({ name: match[1], start: match.index, end: TOKEN.lastIndex });
  }
  return tokens;
}

/** True when the whole text is one variable name (no braces; trailing spaces belong to it). */
export function isVariableName(text: string): boolean {
  return VARIABLE_NAME.test(text);
}
