// Wrapping the compiled actions in the workflow document.

import type { ActionKind } from './catalogue';
import { compileAction } from './compile-action';
import type { ProjectDocument } from './types';
import { rememberPieces } from './workflow-pieces';

const XML_DECLARATION = '<?xml version="1.0" encoding="UTF-8"?>';
const DOCUMENT_TYPE =
  '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">';

/**
 * The property-list text of the whole project. Each project action's Apple
 * actions sit on one line, so line feeds separate project actions only. The
 * project's name is not part of the document.
 */
export function compileWorkflow(project: ProjectDocument): string {
  const settings = project.workflow;
  const types =
    settings?.showInShareSheet === true
      ? '<string>ActionExtension</string>'
      : '<string>Watch</string><string>WFWorkflowTypeShowInSearch</string>';
  const inputClasses = settings?.inputType === 'Text' ? '<string>WFStringContentItem</string>' : '';
  const usesShortcutInput = project.actions.some(
    (action) => action.kind === ('shortcut-input' satisfies ActionKind),
  );
  const head = `${XML_DECLARATION}\n${DOCUMENT_TYPE}\n<plist version="1.0"><dict><key>WFWorkflowActions</key><array>`;
  // Top-level keys stand in ascending order, as Apple writes them.
  const tail =
    '</array>' +
    '<key>WFWorkflowClientRelease</key><string>22.1</string>' +
    '<key>WFWorkflowClientVersion</key><string>3107.0.8.2</string>' +
    `<key>WFWorkflowHasShortcutInputVariables</key>${usesShortcutInput ? '<true/>' : '<false/>'}` +
    '<key>WFWorkflowIcon</key><dict><key>WFWorkflowIconGlyphNumber</key><integer>59511</integer>' +
    '<key>WFWorkflowIconStartColor</key><integer>4282601983</integer></dict>' +
    '<key>WFWorkflowImportQuestions</key><array/>' +
    `<key>WFWorkflowInputContentItemClasses</key><array>${inputClasses}</array>` +
    '<key>WFWorkflowMinimumClientVersion</key><integer>900</integer>' +
    '<key>WFWorkflowMinimumClientVersionString</key><string>900</string>' +
    '<key>WFWorkflowOutputContentItemClasses</key><array/>' +
    `<key>WFWorkflowTypes</key><array>${types}</array>` +
    '</dict></plist>';
  // Plain concatenation of the pieces: the engine copies the whole document
  // into one flat text only once, when it is first read. Joining per step
  // would copy this large text several times. The validator reads the pieces,
  // so that copy is left to whoever writes the document out.
  const pieces = [head];
  let actions = '';
  for (const action of project.actions) {
    // join copies the action's many small joined parts straight into one flat
    // text. The validator must read every character of each piece, and a piece
    // left as joined parts would be copied when first read and then reached
    // through a wrapper on every character, which costs about a sixth more.
    const piece = [pieces.length === 1 ? '' : '\n', compileAction(action, settings)].join('');
    pieces.push(piece);
    actions += piece;
  }
  pieces.push(tail);
  const text = head + actions + tail;
  rememberPieces(text, pieces);
  return text;
}
