// The address that the privacy policies give for questions: set here only.
export const CONTACT_ADDRESS = 'privacy@rudozu.example';

for (const link of document.querySelectorAll('[data-contact]')) {
    link.textContent = CONTACT_ADDRESS;
    link.href = `mailto:${CONTACT_ADDRESS}`;
}
