// Compiling the cards of control-flow blocks as Apple's app writes them:
// every card carries its block's `GroupingIdentifier`, its
// `WFControlFlowMode` (0 head, 1 Otherwise or menu case, 2 end) and a UUID of
// its own; the head carries what the block does.
import { conditionOf } from '../catalogue/conditions';
import {
  type BlockCardKind,
  GROUP_PARAM,
  MENU_ITEMS_PARAM,
  MENU_TITLE_PARAM,
} from '../catalogue/blocks';
import { actionElement, inputValue, stringEntry, textEntry, textValue } from './encoding';
import { escapeXml } from '../plist/write';
import { optionalParam, requiredParam } from './params';
import { derivedUuid } from './uuid';
import type { ProjectAction } from '../types';

const ACTIONS = 'is.workflow.actions.';
const CONDITIONAL = `${ACTIONS}conditional`;
const REPEAT_COUNT = `${ACTIONS}repeat.count`;
const REPEAT_EACH = `${ACTIONS}repeat.each`;
const MENU = `${ACTIONS}choosefrommenu`;

type Parameters = (action: ProjectAction) => string;

function blockCard(identifier: string, mode: 0 | 1 | 2, parameters: Parameters = () => '') {
  return (action: ProjectAction): string =>
    actionElement(
      identifier,
      parameters(action) +
        stringEntry('GroupingIdentifier', requiredParam(action, GROUP_PARAM)) +
        `<key>WFControlFlowMode</key><integer>${mode}</integer>` +
        stringEntry('UUID', derivedUuid(action.id)),
    );
}

/** Text that is a plain decimal number. */
const NUMBER = /^-?(\d+(\.\d*)?|\.\d+)$/;

/** The If's input as Apple's app writes it: a variable wrapping the value. */
export function ifInputXml(input: string): string {
  return `<dict>${stringEntry('Type', 'Variable')}<key>Variable</key>${inputValue(input)}</dict>`;
}

/** The value an If compares with: a plain number as a real where the condition compares numbers. */
export function comparedValueXml(value: string, numeric: boolean): string {
  if (!numeric) return textValue(value);
  return NUMBER.test(value) ? `<real>${escapeXml(value)}</real>` : inputValue(value);
}

/** A whole number of times as an integer, a variable as its attachment. */
export function repeatCountXml(count: string): string {
  return /^\d+$/.test(count) ? `<integer>${Number(count)}</integer>` : inputValue(count);
}

/**
 * The condition as the card holds it: a name of the table as its code, an
 * older word as that word, nothing where an opened file named none; then the
 * value under the key its condition reads. An empty input or value is left
 * out: Apple's app then passes the previous action's output, and an opened
 * file's own value, which no field could show, is kept as it is.
 */
function ifParameters(action: ProjectAction): string {
  const chosen = requiredParam(action, 'condition');
  const condition = conditionOf(chosen);
  if (condition === undefined) throw new Error(`The If condition “${chosen}” is not known.`);
  const input = optionalParam(action, 'input') ?? '';
  const value = optionalParam(action, 'value') ?? '';
  const key = condition.numeric ? 'WFNumberValue' : 'WFConditionalActionString';
  return (
    (input === '' ? '' : `<key>WFInput</key>${ifInputXml(input)}`) +
    (chosen === ''
      ? ''
      : chosen === condition.name
        ? `<key>WFCondition</key><integer>${condition.code}</integer>`
        : stringEntry('WFCondition', chosen)) +
    (condition.takesValue && value !== ''
      ? `<key>${key}</key>${comparedValueXml(value, condition.numeric)}`
      : '')
  );
}

function repeatCount(action: ProjectAction): string {
  const count = requiredParam(action, 'count');
  return count === '' ? '' : `<key>WFRepeatCount</key>${repeatCountXml(count)}`;
}

function repeatInput(action: ProjectAction): string {
  const list = requiredParam(action, 'list');
  return list === '' ? '' : `<key>WFInput</key>${inputValue(list)}`;
}

function menuParameters(action: ProjectAction): string {
  const prompt = requiredParam(action, 'prompt');
  const items = requiredParam(action, MENU_ITEMS_PARAM);
  const strings = items === '' ? [] : items.split('\n');
  return (
    (prompt === '' ? '' : textEntry('WFMenuPrompt', prompt)) +
    `<key>WFMenuItems</key><array>${strings.map((item) => `<string>${escapeXml(item)}</string>`).join('')}</array>`
  );
}

export const BLOCK_COMPILERS: Record<BlockCardKind, (action: ProjectAction) => string> = {
  if: blockCard(CONDITIONAL, 0, ifParameters),
  otherwise: blockCard(CONDITIONAL, 1),
  'end-if': blockCard(CONDITIONAL, 2),
  repeat: blockCard(REPEAT_COUNT, 0, repeatCount),
  'end-repeat': blockCard(REPEAT_COUNT, 2),
  'repeat-each': blockCard(REPEAT_EACH, 0, repeatInput),
  'end-repeat-each': blockCard(REPEAT_EACH, 2),
  menu: blockCard(MENU, 0, menuParameters),
  'menu-case': blockCard(MENU, 1, (action) =>
    stringEntry('WFMenuItemTitle', requiredParam(action, MENU_TITLE_PARAM)),
  ),
  'end-menu': blockCard(MENU, 2),
};
