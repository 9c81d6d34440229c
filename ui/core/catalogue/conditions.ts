// The conditions of the If block in one table: the name the card shows, the
// integer code Apple's current app writes in `WFCondition`, whether the
// condition compares with a value and whether that value is a number (then
// written as `WFNumberValue`, else as `WFConditionalActionString`). The README
// names where the codes come from.

export interface Condition {
  readonly name: string;
  readonly code: number;
  readonly takesValue: boolean;
  readonly numeric: boolean;
}

function condition(name: string, code: number, value: 'none' | 'text' | 'number'): Condition {
  return { name, code, takesValue: value !== 'none', numeric: value === 'number' };
}

export const CONDITIONS: readonly Condition[] = Object.freeze([
  condition('is', 4, 'text'),
  condition('is not', 5, 'text'),
  condition('contains', 99, 'text'),
  condition('does not contain', 999, 'text'),
  condition('begins with', 8, 'text'),
  condition('ends with', 9, 'text'),
  condition('is greater than', 2, 'number'),
  condition('is greater than or equal to', 3, 'number'),
  condition('is less than', 0, 'number'),
  condition('is less than or equal to', 1, 'number'),
  condition('has any value', 100, 'none'),
  condition('does not have any value', 101, 'none'),
]);

/**
 * The older app's word conditions, kept as words when a file holds them: the
 * condition of the current table each one means.
 */
export const WORD_CONDITIONS: ReadonlyMap<string, string> = new Map([
  ['Equals', 'is'],
  ['Contains', 'contains'],
  ['Is Greater Than', 'is greater than'],
  ['Is Less Than', 'is less than'],
]);

/** A file's If without `WFCondition` compares as the app's default, "contains". */
export const ABSENT_CONDITION = 'contains';

const byName = new Map(CONDITIONS.map((entry) => [entry.name, entry]));
const byCode = new Map(CONDITIONS.map((entry) => [entry.code, entry]));

/**
 * The condition a card's value stands for: a name of the table, an older
 * word, or empty for a file's If that names none.
 */
export function conditionOf(value: string): Condition | undefined {
  if (value === '') return byName.get(ABSENT_CONDITION);
  return byName.get(WORD_CONDITIONS.get(value) ?? value);
}

export function conditionOfCode(code: number): Condition | undefined {
  return byCode.get(code);
}
