// The product's name and version as the page shows and reports them.
export const PRODUCT_NAME = 'Flowkiln';
export const APP_VERSION = '1.0.4';

/** The loading screen's message at start and while the boot sequence runs. */
export const OPENING_MESSAGE = `Opening ${PRODUCT_NAME}…`;
