// Writing project files: the export text of a ProjectDocument.
import type { ProjectDocument } from '../types';

/**
 * JSON with two-space indentation and no final line feed. Only the members the
 * format defines are written, in the format's order; params keep their stored
 * order. The standard JSON writer already escapes exactly as the format wants:
 * quote, backslash and control characters only, lower-case \u forms, everything
 * else as UTF-8. A lone surrogate, which UTF-8 cannot carry, also becomes a
 * \u escape, so it reads back unchanged instead of turning into U+FFFD.
 */
export function serializeProject(project: ProjectDocument): string {
  const { workflow } = project;
  const document = {
    format: project.format,
    version: project.version,
    name: project.name,
    ...(workflow === undefined
      ? {}
      : {
          workflow: {
            inputType: workflow.inputType,
            showInShareSheet: workflow.showInShareSheet,
            quickActionSurfaces: workflow.quickActionSurfaces,
          },
        }),
    actions: project.actions.map(({ id, kind, params }) => ({ id, kind, params })),
  };
  return JSON.stringify(document, null, 2);
}
