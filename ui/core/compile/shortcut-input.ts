// The Shortcut Input action: store what the shortcut received, and in the
// Share Sheet ask for the text when nothing was passed.

import { requiredParam } from './params';
import {
  SET_VARIABLE,
  actionElement,
  actionOutputAttachment,
  shortcutInputAttachment,
  stringEntry,
  textEntry,
} from './encoding';
import { derivedUuid } from './uuid';
import type { ProjectAction, WorkflowSettings } from '../types';

const CONDITIONAL = 'is.workflow.actions.conditional';

function storeInput(
  action: ProjectAction,
  variableName: string,
  input: string,
  suffix: string,
): string {
  return actionElement(
    SET_VARIABLE,
    stringEntry('WFVariableName', variableName) +
      `<key>WFInput</key>${input}` +
      stringEntry('UUID', derivedUuid(action.id, suffix)),
  );
}

export function compileShortcutInput(
  action: ProjectAction,
  settings: WorkflowSettings | undefined,
): string {
  if (settings?.showInShareSheet !== true) {
    return storeInput(action, requiredParam(action, 'saveAs'), shortcutInputAttachment(), 'input');
  }
  const prompt = requiredParam(action, 'fallbackPrompt');
  const saveAs = requiredParam(action, 'saveAs');
  const group = stringEntry('GroupingIdentifier', derivedUuid(action.id, 'group'));
  const ask = derivedUuid(action.id, 'ask');
  const controlFlow = (mode: number) =>
    `${group}<key>WFControlFlowMode</key><integer>${mode}</integer>`;
  // If the shortcut received input, keep it; otherwise ask for the text.
  return (
    actionElement(
      CONDITIONAL,
      `<key>WFInput</key><dict>${stringEntry('Type', 'Variable')}<key>Variable</key>${shortcutInputAttachment()}</dict>` +
        `<key>WFCondition</key><integer>101</integer>${controlFlow(0)}`,
    ) +
    actionElement(
      'is.workflow.actions.ask',
      textEntry('WFAskActionPrompt', prompt) +
        stringEntry('WFInputType', 'Text') +
        stringEntry('UUID', ask),
    ) +
    storeInput(action, saveAs, actionOutputAttachment('Ask for Input', ask), 'fallback') +
    actionElement(CONDITIONAL, controlFlow(1)) +
    storeInput(action, saveAs, shortcutInputAttachment(), 'input') +
    actionElement(CONDITIONAL, controlFlow(2))
  );
}
