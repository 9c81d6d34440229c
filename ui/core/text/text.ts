// Text rules shared across the authoring core: lines of multi-line values,
// the white-space set used wherever text is trimmed, `{{Name}}` variable
// tokens, the variable-name rule and lone surrogates.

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
const VARIABLE_NAME = /^[A-Za-z][A-Za-z0-9 _-]{0,39}$/;

/** A `{{Name}}` reference inside a value; `start` and `end` are UTF-16 offsets. */
export interface VariableToken {
  readonly name: string;
  readonly start: number;
  readonly end: number;
}

// Shared by every text without tokens, which is most of them.
const NO_TOKENS: readonly VariableToken[] = Object.freeze([]);

/**
 * The tokens of a text, scanning left to right without overlap: in
 * "{{{Name}}}" the token starts at the second brace. Brace runs that break
 * the name rule stay literal text.
 */
export function findVariableTokens(text: string): readonly VariableToken[] {
  // A name holds no brace, so a token's name is all of the text between a
  // "{{" and the first "}}" after it. Searching by hand rather than with a
  // global pattern saves a match array per token and nothing is allocated
  // for a text without tokens.
  let tokens: VariableToken[] | undefined;
  let open = text.indexOf('{{');
  let close = -1;
  while (open !== -1) {
    // The last "}}" found still serves while it lies past this "{{", which
    // keeps long runs of braces linear.
    if (close < open + 2) close = text.indexOf('}}', open + 2);
    if (close === -1) break;
    const name = text.slice(open + 2, close);
    if (isVariableName(name)) {
      (tokens ??= []).push({ name, start: open, end: close + 2 });
      open = text.indexOf('{{', close + 2);
    } else {
      open = text.indexOf('{{', open + 1);
    }
  }
  return tokens ?? NO_TOKENS;
}

/** True when the whole text is one variable name (no braces; trailing spaces belong to it). */
export function isVariableName(text: string): boolean {
  return VARIABLE_NAME.test(text);
}

// In a Unicode pattern a paired surrogate is part of one character; only a lone one reads as a surrogate.
const LONE_SURROGATE = /\p{Cs}/u;

/**
 * True when the text holds a surrogate that is not half of a pair: no XML 1.0
 * character, and UTF-8 cannot carry it. The engine's own check is used where
 * it has one, as it reads a long text several times faster.
 */
export function hasLoneSurrogate(text: string): boolean {
  const probe = text as unknown as { isWellFormed?: () => boolean };
  return typeof probe.isWellFormed === 'function'
    ? !probe.isWellFormed()
    : LONE_SURROGATE.test(text);
}
