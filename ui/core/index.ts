// Public surface of the authoring core.

export type {
  ActionDefinition,
  FieldDefinition,
  FieldType,
  ProjectAction,
  ProjectDocument,
  WorkflowSettings,
} from './types';
export { PROJECT_FORMAT, PROJECT_VERSION } from './types';
export {
  ActionCatalogue,
  ACTION_CATEGORIES,
  DEFAULT_PROJECT_NAME,
  findActionDefinition,
  defaultParams,
  createAction,
  createProject,
  defaultWorkflowSettings,
  createSampleProject,
  fieldOptions,
  outputVariableField,
  type ActionKind,
  type FieldKey,
} from './catalogue';
export { numberText } from './number-text';
export {
  trimWhiteSpace,
  isBlank,
  findVariableTokens,
  isVariableName,
  type VariableToken,
} from './encoding-text';
export { derivedUuid } from './encoding-uuid';
export {
  escapeXml,
  stringEntry,
  textEntry,
  inputEntry,
  actionOutputAttachment,
  shortcutInputAttachment,
  actionElement,
  pairWithSetVariable,
} from './encoding';
export { compileAction } from './compile-action';
export { headerDictionary, jsonBodyDictionary } from './compile-http';
export { healthTypeFilter } from './compile-health';
export { compileWorkflow } from './workflow';
export {
  validateProject,
  checkProject,
  checkActions,
  findingText,
  type ValidationReport,
  type ValidationFinding,
} from './validate';
export { buildFindings } from './validate-live';
export { parseProject, MAX_PROJECT_ACTIONS } from './project-format';
export { migrateProjectV1, type ProjectDocumentV1 } from './project-format-v1';
export { serializeProject } from './project-format-serialize';
export { sanitizeFileName } from './sanitize-file-name';
export {
  openImportedFile,
  shortcutProjectName,
  SIGNED_SHORTCUT,
  IMPORT_SIZE_LIMIT,
  IMPORT_TOO_LARGE,
} from './open-file';
export { NOT_A_SHORTCUT, type OpenedShortcut, type LeftOutAction } from './shortcut-reader';
