// Text rules shared across the authoring core: the white-space set used
// wherever text is trimmed, `{{Name}}` variable tokens and the variable-name rule.

// Tab, line feed, vertical tab, form feed, carriage return, space, no-break
// space, U+FEFF, every other space separator, line and paragraph separators.
const WHITE_SPACE = '[\\t\\n\\v\\f\\r \\u00a0\\ufeff\\u2028\\u2029\\p{Zs}]';
const EDGE_WHITE_SPACE = new RegExp(`^${WHITE_SPACE}+|${WHITE_SPACE}+$`, 'gu');
const ONLY_WHITE_SPACE = new RegExp(`^${WHITE_SPACE}*$`, 'u');

/** The text without white space at either end. */
export function trimWhiteSpace(text: string): string {
  return text.replace(EDGE_WHITE_SPACE, '');
}

/** True when the text is empty or holds only white space. */
export function isBlank(text: string): boolean {
  return ONLY_WHITE_SPACE.test(text);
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
  for (const match of text.matchAll(TOKEN)) {
    tokens.push({ name: match[1], start: match.index, end: match.index + match[0].length });
  }
  return tokens;
}

/** True when the whole text is one variable name (no braces; trailing spaces belong to it). */
export function isVariableName(text: string): boolean {
  return VARIABLE_NAME.test(text);
}
