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
} from './catalogue';
