<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>Patient</name>
    <message>
        <source>Patient existant ... Annuler les modifications et rechercher le patient !</source>
        <translation>Patient already exists ... Cancel the changes and search for the patient!</translation>
    </message>
    <message>
        <source>Les champs en couleur sont obligatoires !</source>
        <translation>The coloured fields are required!</translation>
    </message>
    <message>
        <source>Format incorrect pour le poids du patient ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the patient&apos;s weight ... Please correct!</translation>
    </message>
    <message>
        <source>Format incorrect pour la pointure du patient ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the patient&apos;s shoe size ... Please correct!</translation>
    </message>
    <message>
        <source>Format incorrect pour la taille du patient ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the patient&apos;s height ... Please correct!</translation>
    </message>
    <message>
        <source>La fiche du patient n&apos;a pas été enregistrée !</source>
        <translation>The patient record was not saved!</translation>
    </message>
</context>
<context>
    <name>Situation</name>
    <message>
        <source>Yeux Fermés</source>
        <translation>Eyes closed</translation>
    </message>
    <message>
        <source>Yeux Ouverts</source>
        <translation>Eyes open</translation>
    </message>
    <message>
        <source>Avec pour stimulation :</source>
        <translation>With stimulation:</translation>
    </message>
    <message>
        <source>YF</source>
        <translation>EC</translation>
    </message>
    <message>
        <source>Y0</source>
        <translation>EO</translation>
    </message>
</context>
<context>
    <name>SqlWrites</name>
    <message>
        <source>La connexion au serveur de la base de données a été perdue : rien n&apos;a été enregistré.</source>
        <translation>The connection to the database server was lost: nothing was saved.</translation>
    </message>
</context>
<context>
    <name>TF_Data</name>
    <message>
        <source>Tables de la base de données absentes. Le logiciel ne peut être lancé.</source>
        <translation>Database tables missing. The program cannot start.</translation>
    </message>
    <message>
        <source>Version des tables incompatible ! Veuillez faire la mise à jour de la base de données.</source>
        <translation>Incompatible table version! Please update the database.</translation>
    </message>
    <message>
        <source>Information BDE : alias EQUORIX introuvable !</source>
        <translation>Database information: alias EQUORIX not found!</translation>
    </message>
    <message>
        <source>Fichier de configuration absent</source>
        <translation>Configuration file missing</translation>
    </message>
</context>
<context>
    <name>TMesures</name>
    <message>
        <source>Erreur Load mesure : </source>
        <translation>Error loading measure: </translation>
    </message>
</context>
<context>
    <name>TfmEquorixMain</name>
    <message>
        <source>Cette référence est en cours d&apos;utilisation ... Suppression impossible !</source>
        <translation>This reference is in use ... It cannot be deleted!</translation>
    </message>
</context>
<context>
    <name>TfmGraph</name>
    <message>
        <source>Latéro-latéral</source>
        <translation>Latero-lateral</translation>
    </message>
    <message>
        <source>Antéro-postérieur</source>
        <translation>Antero-posterior</translation>
    </message>
    <message>
        <source>Stabilogrammes</source>
        <translation>Stabilograms</translation>
    </message>
    <message>
        <source>Stabilogramme</source>
        <translation>Stabilogram</translation>
    </message>
    <message>
        <source>Temps (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Histogrammes</source>
        <translation>Histograms</translation>
    </message>
    <message>
        <source>Histogramme</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>Histo Sectoriel</source>
        <translation>Sector histogram</translation>
    </message>
    <message>
        <source>Histogramme sectoriel  -  36 secteurs de 10°</source>
        <translation>Sector histogram  -  36 sectors of 10°</translation>
    </message>
    <message>
        <source>FFT</source>
        <translation>FFT</translation>
    </message>
    <message>
        <source>Energie (V²/Hz)</source>
        <translation>Energy (V²/Hz)</translation>
    </message>
    <message>
        <source>Amplitude (cm)</source>
        <translation>Amplitude (cm)</translation>
    </message>
    <message>
        <source>Fréquence (Hertz)</source>
        <translation>Frequency (Hertz)</translation>
    </message>
    <message>
        <source>Auto Corrélation</source>
        <translation>Autocorrelation</translation>
    </message>
    <message>
        <source>Auto corrélation</source>
        <translation>Autocorrelation</translation>
    </message>
    <message>
        <source>Valeur de l&apos;indice de corrélation</source>
        <translation>Correlation index value</translation>
    </message>
    <message>
        <source>Inter Corrélation</source>
        <translation>Cross-correlation</translation>
    </message>
    <message>
        <source>Inter corrélation XY</source>
        <translation>XY cross-correlation</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Modulus</translation>
    </message>
    <message>
        <source>Puissance</source>
        <translation>Power</translation>
    </message>
    <message>
        <source>Partie réelle</source>
        <translation>Real part</translation>
    </message>
    <message>
        <source>Partie imaginaire</source>
        <translation>Imaginary part</translation>
    </message>
    <message>
        <source>Naturel</source>
        <translation>Rectangular</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Blackman</source>
        <translation>Blackman</translation>
    </message>
    <message>
        <source>Cloche</source>
        <translation>Bell</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>Cosinus</source>
        <translation>Cosine</translation>
    </message>
    <message>
        <source>Parzen</source>
        <translation>Parzen</translation>
    </message>
    <message>
        <source>Hamming</source>
        <translation>Hamming</translation>
    </message>
    <message>
        <source>Hanning</source>
        <translation>Hanning</translation>
    </message>
    <message>
        <source>Centre Triangle</source>
        <translation>Triangle centre</translation>
    </message>
    <message>
        <source>Centre Forces</source>
        <translation>Centre of forces</translation>
    </message>
    <message>
        <source>Axe Inter-Malléol.</source>
        <translation>Inter-malleolar axis</translation>
    </message>
    <message>
        <source>Centre Polygone</source>
        <translation>Polygon centre</translation>
    </message>
    <message>
        <source>Energie (%)</source>
        <translation>Energy (%)</translation>
    </message>
    <message>
        <source>RMS</source>
        <translation>RMS</translation>
    </message>
    <message>
        <source>FPM</source>
        <translation>MPF</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>clinical::AnalysisPage</name>
    <message>
        <source>Centre du Triangle</source>
        <translation>Triangle centre</translation>
    </message>
    <message>
        <source>Centre Statistique des Forces</source>
        <translation>Statistical centre of forces</translation>
    </message>
    <message>
        <source>Axe Inter-Malléolaire</source>
        <translation>Inter-malleolar axis</translation>
    </message>
    <message>
        <source>Centre du Polygone</source>
        <translation>Polygon centre</translation>
    </message>
    <message>
        <source>Paramètres stabilométriques</source>
        <translation>Stabilometric parameters</translation>
    </message>
    <message>
        <source>Surface :</source>
        <translation>Area:</translation>
    </message>
    <message>
        <source>Long. XY :</source>
        <translation>XY length:</translation>
    </message>
    <message>
        <source>X moyen :</source>
        <translation>Mean X:</translation>
    </message>
    <message>
        <source>E. type X :</source>
        <translation>SD X:</translation>
    </message>
    <message>
        <source>Y moyen :</source>
        <translation>Mean Y:</translation>
    </message>
    <message>
        <source>E. type Y :</source>
        <translation>SD Y:</translation>
    </message>
    <message>
        <source>LFS :</source>
        <translation>LFS:</translation>
    </message>
    <message>
        <source>VFY :</source>
        <translation>VFY:</translation>
    </message>
    <message>
        <source>Vit. moy :</source>
        <translation>Mean speed:</translation>
    </message>
    <message>
        <source>Var. Vit. :</source>
        <translation>Speed var.:</translation>
    </message>
    <message>
        <source>AN02X :</source>
        <translation>AN02X:</translation>
    </message>
    <message>
        <source>AN02Y :</source>
        <translation>AN02Y:</translation>
    </message>
    <message>
        <source>Première image</source>
        <translation>First image</translation>
    </message>
    <message>
        <source>Image précédente</source>
        <translation>Previous image</translation>
    </message>
    <message>
        <source>Image suivante</source>
        <translation>Next image</translation>
    </message>
    <message>
        <source>Tracé global</source>
        <translation>Whole trace</translation>
    </message>
    <message>
        <source>Animer</source>
        <translation>Animate</translation>
    </message>
    <message>
        <source>Vitesse de l&apos;animation</source>
        <translation>Animation speed</translation>
    </message>
    <message>
        <source>Filtre Passe Bas &lt; 0.4 Hz</source>
        <translation>Low-pass filter &lt; 0.4 Hz</translation>
    </message>
    <message>
        <source>Filtre Passe Haut &gt; 0.4 Hz</source>
        <translation>High-pass filter &gt; 0.4 Hz</translation>
    </message>
    <message>
        <source>Echelle graphe 1:1</source>
        <translation>Graph scale 1:1</translation>
    </message>
    <message>
        <source>Décharger</source>
        <translation>Unload</translation>
    </message>
    <message>
        <source>Effacer la mesure active</source>
        <translation>Remove the active measure</translation>
    </message>
    <message>
        <source>Calculs</source>
        <translation>Calculations</translation>
    </message>
    <message>
        <source>Calculs et infos</source>
        <translation>Calculations and information</translation>
    </message>
    <message>
        <source>Visualisation</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Stato</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Stato CG</source>
        <translation>Stato CG</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Grille</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>Référentiel</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Pente</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>Pieds</source>
        <translation>Feet</translation>
    </message>
    <message>
        <source>Mesure</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Protocole :</source>
        <translation>Protocol:</translation>
    </message>
    <message>
        <source>Durée (s) :</source>
        <translation>Duration (s):</translation>
    </message>
    <message>
        <source>Fréquence (Hz) :</source>
        <translation>Frequency (Hz):</translation>
    </message>
    <message>
        <source>Paramètres du centre de gravité</source>
        <translation>Centre of gravity parameters</translation>
    </message>
    <message>
        <source>Copier dans le presse papier</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>Enregistrer dans un fichier</source>
        <translation>Save to a file</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Exporter les séries dans Excel</source>
        <translation>Export the series to Excel</translation>
    </message>
    <message>
        <source>Classeur Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment décharger toutes les mesures ? </source>
        <translation>Do you really want to unload every measure? </translation>
    </message>
    <message>
        <source>Voulez-vous vraiment décharger cette mesure ? </source>
        <translation>Do you really want to unload this measure? </translation>
    </message>
    <message>
        <source>Pas de page de graphes</source>
        <translation>No graph page</translation>
    </message>
</context>
<context>
    <name>clinical::ComparePage</name>
    <message>
        <source>B / A</source>
        <translation>B / A</translation>
    </message>
    <message>
        <source>D / C</source>
        <translation>D / C</translation>
    </message>
    <message>
        <source>C/A</source>
        <translation>C/A</translation>
    </message>
    <message>
        <source>D/B</source>
        <translation>D/B</translation>
    </message>
    <message>
        <source>Première image</source>
        <translation>First image</translation>
    </message>
    <message>
        <source>Image précédente</source>
        <translation>Previous image</translation>
    </message>
    <message>
        <source>Image suivante</source>
        <translation>Next image</translation>
    </message>
    <message>
        <source>Tracé global</source>
        <translation>Whole trace</translation>
    </message>
    <message>
        <source>2 cadres</source>
        <translation>2 frames</translation>
    </message>
    <message>
        <source>4 cadres</source>
        <translation>4 frames</translation>
    </message>
    <message>
        <source>Animer</source>
        <translation>Animate</translation>
    </message>
    <message>
        <source>Comparer</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Comparaison des données posturologiques</source>
        <translation>Comparison of the posturographic data</translation>
    </message>
    <message>
        <source>Surface (%)</source>
        <translation>Area (%)</translation>
    </message>
    <message>
        <source>Longueur (%)</source>
        <translation>Length (%)</translation>
    </message>
</context>
<context>
    <name>clinical::EquoraStart</name>
    <message>
        <source>Veuillez fermer les autres applications Kelvane !</source>
        <translation>Please close the other Kelvane applications!</translation>
    </message>
    <message>
        <source>Attention ! Ludora est ouvert : vous ne pourrez pas faire d&apos;acquisition dans Equora.</source>
        <translation>Warning! Ludora is open: you will not be able to record in Equora.</translation>
    </message>
</context>
<context>
    <name>clinical::Forms</name>
    <message>
        <source>Mode édition activé ... Vous devez valider ou annuler !</source>
        <translation>Edit mode on ... You must validate or cancel!</translation>
    </message>
</context>
<context>
    <name>clinical::LoadExaminations</name>
    <message>
        <source>Examens</source>
        <translation>Examinations</translation>
    </message>
    <message>
        <source>Mesures</source>
        <translation>Measures</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Titre</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Heure</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Image précédente</source>
        <translation>Previous image</translation>
    </message>
    <message>
        <source>Image suivante</source>
        <translation>Next image</translation>
    </message>
    <message>
        <source>Arrêt</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Lecture</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>Statique</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>Dynamique</source>
        <translation>Dynamic</translation>
    </message>
    <message>
        <source>Posturologique</source>
        <translation>Posturology</translation>
    </message>
    <message>
        <source>Couplage</source>
        <translation>Coupling</translation>
    </message>
    <message>
        <source>Posturographie</source>
        <translation>Posturography</translation>
    </message>
    <message>
        <source>Protocole : </source>
        <translation>Protocol: </translation>
    </message>
    <message>
        <source>Vous pouvez charger au maximum 8 mesures !</source>
        <translation>You can load at most 8 measures!</translation>
    </message>
    <message>
        <source>Veuillez sélectionner une mesure </source>
        <translation>Please select a measure of </translation>
    </message>
</context>
<context>
    <name>clinical::ProtocolRun</name>
    <message>
        <source>Plate-forme recalibrée.</source>
        <translation>Platform recalibrated.</translation>
    </message>
    <message>
        <source>Faire descendre le patient de la plate-forme et relancer l&apos;application pour accéder aux acquisitions !</source>
        <translation>Ask the patient to step off the platform and restart the application to use acquisitions!</translation>
    </message>
    <message>
        <source>Erreur Réponse</source>
        <translation>Reply error</translation>
    </message>
    <message>
        <source>Erreur Port Com</source>
        <translation>COM port error</translation>
    </message>
    <message>
        <source>Erreur inattendue</source>
        <translation>Unexpected error</translation>
    </message>
    <message>
        <source>Positionnez le patient dans la situation :</source>
        <translation>Place the patient in the situation:</translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation>Acquisition</translation>
    </message>
    <message>
        <source>Lancer la visualisation en temps réel.</source>
        <translation>Start the real-time view.</translation>
    </message>
    <message>
        <source>Acquisition impossible ! Veuillez renseigner la POINTURE et la TAILLE du patient.</source>
        <translation>Acquisition impossible! Please enter the patient&apos;s SHOE SIZE and HEIGHT.</translation>
    </message>
</context>
<context>
    <name>clinical::SpectralWindow</name>
    <message>
        <source>Pics FFT       </source>
        <translation>FFT peaks       </translation>
    </message>
    <message>
        <source>Calculs FFT        </source>
        <translation>FFT calculations        </translation>
    </message>
    <message>
        <source>PB</source>
        <translation>LP</translation>
    </message>
    <message>
        <source>Filtre Passe Bas &lt; 0.4 Hz</source>
        <translation>Low-pass filter &lt; 0.4 Hz</translation>
    </message>
    <message>
        <source>PH</source>
        <translation>HP</translation>
    </message>
    <message>
        <source>Filtre Passe Haut &gt; 0.4 Hz</source>
        <translation>High-pass filter &gt; 0.4 Hz</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Fréq.</source>
        <translation>Freq.</translation>
    </message>
    <message>
        <source>Amp/Puis</source>
        <translation>Amp/Pow</translation>
    </message>
    <message>
        <source>Pic</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>* : Total = sur la totalité du spectre et non somme des bandes !</source>
        <translation>* : Total = over the whole spectrum, not the sum of the bands!</translation>
    </message>
    <message>
        <source>Mesure </source>
        <translation>Measure </translation>
    </message>
</context>
<context>
    <name>clinical::TfmBilan</name>
    <message>
        <source>Examen clinique</source>
        <translation>Clinical examination</translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Titre</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Droite</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation>Reference already exists!</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation>Do you really want to delete </translation>
    </message>
</context>
<context>
    <name>clinical::TfmDefNormes</name>
    <message>
        <source>Normes</source>
        <translation>Norms</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Norme</source>
        <translation>Norm</translation>
    </message>
    <message>
        <source>Code Norme</source>
        <translation>Norm code</translation>
    </message>
    <message>
        <source>Surface (mm²)</source>
        <translation>Surface (mm²)</translation>
    </message>
    <message>
        <source>Longueur XY (mm)</source>
        <translation>XY length (mm)</translation>
    </message>
    <message>
        <source>X moyen (mm)</source>
        <translation>Mean X (mm)</translation>
    </message>
    <message>
        <source>Y moyen (mm)</source>
        <translation>Mean Y (mm)</translation>
    </message>
    <message>
        <source>LFS</source>
        <translation>LFS</translation>
    </message>
    <message>
        <source>VFY</source>
        <translation>VFY</translation>
    </message>
    <message>
        <source>Var. Vit. (mm/s)</source>
        <translation>Speed var. (mm/s)</translation>
    </message>
    <message>
        <source>AN02X % </source>
        <translation>AN02X % </translation>
    </message>
    <message>
        <source>AN02Y %</source>
        <translation>AN02Y %</translation>
    </message>
    <message>
        <source>Romberg</source>
        <translation>Romberg</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Moy</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Validate</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation>Please fill in every field!</translation>
    </message>
    <message>
        <source>Format incorrect pour la valeur ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the value ... Please correct!</translation>
    </message>
    <message>
        <source>Ce code est déjà utilisé ! Veuillez le modifier.</source>
        <translation>This code is already used! Please change it.</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation>Do you really want to delete </translation>
    </message>
</context>
<context>
    <name>clinical::TfmEquorixMain</name>
    <message>
        <source>&amp;Fichiers</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>Examen clinique</source>
        <translation>Clinical examination</translation>
    </message>
    <message>
        <source>Normes</source>
        <translation>Norms</translation>
    </message>
    <message>
        <source>Protocoles</source>
        <translation>Protocols</translation>
    </message>
    <message>
        <source>Pathologies</source>
        <translation>Pathologies</translation>
    </message>
    <message>
        <source>Correspondants</source>
        <translation>Correspondents</translation>
    </message>
    <message>
        <source>Professions</source>
        <translation>Professions</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Utilitaires</source>
        <translation>Utilities</translation>
    </message>
    <message>
        <source>Exportation examens</source>
        <translation>Export examinations</translation>
    </message>
    <message>
        <source>Importation examens</source>
        <translation>Import examinations</translation>
    </message>
    <message>
        <source>Publipostage</source>
        <translation>Mail merge</translation>
    </message>
    <message>
        <source>Statistiques</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Graphiques</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Pointures</source>
        <translation>Shoe sizes</translation>
    </message>
    <message>
        <source>Listes</source>
        <translation>Lists</translation>
    </message>
    <message>
        <source>Patients par correspondant</source>
        <translation>Patients by referrer</translation>
    </message>
    <message>
        <source>Patients par pathologie</source>
        <translation>Patients by pathology</translation>
    </message>
    <message>
        <source>Patients par profession</source>
        <translation>Patients by profession</translation>
    </message>
    <message>
        <source>&amp;Configuration</source>
        <translation>&amp;Configuration</translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Cabinet médical</source>
        <translation>Practice</translation>
    </message>
    <message>
        <source>Droits d&apos;accès</source>
        <translation>Access rights</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Sommaire</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Rechercher</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>A propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>Examen</source>
        <translation>Examination</translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Analyse détaillée</source>
        <translation>Detailed analysis</translation>
    </message>
    <message>
        <source>Graphes</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Comparaison</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Rapport</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Courrier</source>
        <translation>Letter</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Validate</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Imprimer la fiche</source>
        <translation>Print the record</translation>
    </message>
    <message>
        <source>Imprimer la fiche de ce patient</source>
        <translation>Print this patient&apos;s record</translation>
    </message>
    <message>
        <source>Imprimer la liste</source>
        <translation>Print the list</translation>
    </message>
    <message>
        <source>Imprimer la liste des patients</source>
        <translation>Print the list of patients</translation>
    </message>
    <message>
        <source>Identité</source>
        <translation>Identity</translation>
    </message>
    <message>
        <source>N° Dossier</source>
        <translation>File no.</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Date de naissance</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Lieu de naissance</source>
        <translation>Place of birth</translation>
    </message>
    <message>
        <source>Sexe</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Date de création</source>
        <translation>Created on</translation>
    </message>
    <message>
        <source>Utilisateur</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Mensurations</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>Pointure</source>
        <translation>Shoe size</translation>
    </message>
    <message>
        <source>Poids (kg)</source>
        <translation>Weight (kg)</translation>
    </message>
    <message>
        <source>Taille (cm)</source>
        <translation>Height (cm)</translation>
    </message>
    <message>
        <source>Coordonnées</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Code postal</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>Ville</source>
        <translation>Town</translation>
    </message>
    <message>
        <source>Tél. professionnel</source>
        <translation>Work phone</translation>
    </message>
    <message>
        <source>Tél. privé</source>
        <translation>Home phone</translation>
    </message>
    <message>
        <source>Profession</source>
        <translation>Profession</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Examens antérieurs</source>
        <translation>Previous examinations</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Imprimer l&apos;examen clinique</source>
        <translation>Print the clinical examination</translation>
    </message>
    <message>
        <source>Patient et examen</source>
        <translation>Patient and examination</translation>
    </message>
    <message>
        <source>Protocole</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Durée (s)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>Fréquence (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Temps réel</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>Visualisation en temps réel</source>
        <translation>Live view</translation>
    </message>
    <message>
        <source>&amp;Calibration</source>
        <translation>&amp;Calibration</translation>
    </message>
    <message>
        <source>Valeurs en temps réel</source>
        <translation>Live values</translation>
    </message>
    <message>
        <source>Poids</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Inclinaison (°)</source>
        <translation>Inclination (°)</translation>
    </message>
    <message>
        <source>Déport (°)</source>
        <translation>Offset (°)</translation>
    </message>
    <message>
        <source>Mesure</source>
        <translation>Measure</translation>
    </message>
    <message>
        <source>Heure</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Enregistre l&apos;image</source>
        <translation>Saves the picture</translation>
    </message>
    <message>
        <source>ZedizevUze</source>
        <translation>ZedizevUze</translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Effacer</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Mode %1</source>
        <translation>Mode %1</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Enregistrer le document</source>
        <translation>Save the document</translation>
    </message>
    <message>
        <source>Police</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Plate-forme absente ou défectueuse !</source>
        <translation>Platform missing or faulty!</translation>
    </message>
    <message>
        <source>Erreur DLL Veltra code : </source>
        <translation>Veltra library error code: </translation>
    </message>
    <message>
        <source>Faire descendre le patient de la plate-forme et relancer l&apos;application pour accéder aux acquisitions !</source>
        <translation>Have the patient step off the platform and restart the application to record!</translation>
    </message>
    <message>
        <source>Le port de la plate-forme de force n&apos;est pas configuré : renseignez [PlatePosturo] PortComm dans VELTRA.INI.</source>
        <translation>The force plate&apos;s port is not configured: set [PlatePosturo] PortComm in VELTRA.INI.</translation>
    </message>
    <message>
        <source>Examen du %1</source>
        <translation>Examination of %1</translation>
    </message>
    <message>
        <source>%1 du %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>Aucun examen</source>
        <translation>No examination</translation>
    </message>
    <message>
        <source>Ce patient est issu d&apos;un logiciel externe! Souhaitez-vous quand même modifier ce patient ?</source>
        <translation>This patient comes from external software! Do you still want to modify this patient?</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer ce patient, les examens et les mesures associés ?</source>
        <translation>Delete this patient with the examinations and measures?</translation>
    </message>
    <message>
        <source>Ajout de la profession</source>
        <translation>Add the profession</translation>
    </message>
    <message>
        <source>%1 ans</source>
        <translation>%1 years</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer cet examen et les mesures associées ?</source>
        <translation>Delete this examination with its measures?</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer cette mesure ?</source>
        <translation>Delete this measure?</translation>
    </message>
    <message>
        <source>Mode édition activé ... Vous devez valider ou annuler !</source>
        <translation>Edit mode on ... You must validate or cancel!</translation>
    </message>
    <message>
        <source>Suppression impossible depuis le logiciel Equora</source>
        <translation>Cannot be deleted from Equora</translation>
    </message>
</context>
<context>
    <name>clinical::TfmExamen</name>
    <message>
        <source>Examen</source>
        <translation>Examination</translation>
    </message>
    <message>
        <source>Examen clinique</source>
        <translation>Clinical examination</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Titre</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Poids (kg)</source>
        <translation>Weight (kg)</translation>
    </message>
    <message>
        <source>Taille (cm)</source>
        <translation>Height (cm)</translation>
    </message>
    <message>
        <source>Pointure</source>
        <translation>Shoe size</translation>
    </message>
    <message>
        <source>Correspondant</source>
        <translation>Correspondent</translation>
    </message>
    <message>
        <source>Date de prescription</source>
        <translation>Prescription date</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Pathologie</source>
        <translation>Pathology</translation>
    </message>
    <message>
        <source>Notes de l&apos;examen</source>
        <translation>Examination notes</translation>
    </message>
    <message>
        <source>Interrogatoire</source>
        <translation>Questioning</translation>
    </message>
    <message>
        <source>Détail orthèses</source>
        <translation>Orthosis details</translation>
    </message>
    <message>
        <source>Antéro interne</source>
        <translation>Front inner</translation>
    </message>
    <message>
        <source>Antéro externe</source>
        <translation>Front outer</translation>
    </message>
    <message>
        <source>Postéro interne</source>
        <translation>Rear inner</translation>
    </message>
    <message>
        <source>Postéro externe</source>
        <translation>Rear outer</translation>
    </message>
    <message>
        <source>Classe</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>Enfant</source>
        <translation>Child</translation>
    </message>
    <message>
        <source>Adulte</source>
        <translation>Adult</translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Droite</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Formule métatarsienne</source>
        <translation>Foot type</translation>
    </message>
    <message>
        <source>Pied grec</source>
        <translation>Greek foot</translation>
    </message>
    <message>
        <source>Pied carré</source>
        <translation>Square foot</translation>
    </message>
    <message>
        <source>Pied égyptien</source>
        <translation>Egyptian foot</translation>
    </message>
    <message>
        <source>Chaussures</source>
        <translation>Shoes</translation>
    </message>
    <message>
        <source>Usure (gauche, droite)</source>
        <translation>Wear (left, right)</translation>
    </message>
    <message>
        <source>Ville</source>
        <translation>Town</translation>
    </message>
    <message>
        <source>Sport</source>
        <translation>Sport</translation>
    </message>
    <message>
        <source>A talon</source>
        <translation>Heeled</translation>
    </message>
    <message>
        <source>Plates</source>
        <translation>Flat</translation>
    </message>
    <message>
        <source>Médicales</source>
        <translation>Medical</translation>
    </message>
    <message>
        <source>Sur mesure</source>
        <translation>Made to measure</translation>
    </message>
    <message>
        <source>Autre</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Format incorrect pour la pointure du patient ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the patient&apos;s shoe size ... Please correct!</translation>
    </message>
    <message>
        <source>Format incorrect pour la taille du patient ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the patient&apos;s height ... Please correct!</translation>
    </message>
    <message>
        <source>Format incorrect pour le poids du patient ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the patient&apos;s weight ... Please correct!</translation>
    </message>
    <message>
        <source>Format incorrect pour la date ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the date ... Please correct!</translation>
    </message>
    <message>
        <source>Ajout du correspondant</source>
        <translation>Add the correspondent</translation>
    </message>
    <message>
        <source>Correspondants</source>
        <translation>Correspondents</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation>Reference already exists!</translation>
    </message>
    <message>
        <source>Ajout de la pathologie</source>
        <translation>Add the pathology</translation>
    </message>
</context>
<context>
    <name>clinical::TfmGestionTypes</name>
    <message>
        <source>Protocoles d&apos;Acquisition</source>
        <translation>Acquisition protocols</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Durée (s)</source>
        <translation>Duration (s)</translation>
    </message>
    <message>
        <source>Fréquence (Hz)</source>
        <translation>Frequency (Hz)</translation>
    </message>
    <message>
        <source>Nombre de mesures</source>
        <translation>Number of measures</translation>
    </message>
    <message>
        <source>Mesure %1</source>
        <translation>Measure %1</translation>
    </message>
    <message>
        <source>Mesure %1 - Yeux</source>
        <translation>Measure %1 - Eyes</translation>
    </message>
    <message>
        <source>Ouverts</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Fermés</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Stimulation %1</source>
        <translation>Stimulation %1</translation>
    </message>
    <message>
        <source>Sans</source>
        <translation>Without</translation>
    </message>
    <message>
        <source>Avec</source>
        <translation>With</translation>
    </message>
    <message>
        <source>Norme</source>
        <translation>Norm</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Validate</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Gestion des normes</source>
        <translation>Norm management</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>La durée est limitée à </source>
        <translation>The duration is limited to </translation>
    </message>
    <message>
        <source> s !</source>
        <translation> s!</translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation>Please fill in every field!</translation>
    </message>
    <message>
        <source>Format incorrect pour la durée ... Corrigez S.V.P. !</source>
        <translation>Wrong format for the duration ... Please correct!</translation>
    </message>
    <message>
        <source>Ce code est déjà utilisé ! Veuillez le modifier.</source>
        <translation>This code is already used! Please change it.</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation>Do you really want to delete </translation>
    </message>
</context>
<context>
    <name>clinical::TfmGraph</name>
    <message>
        <source>Graphes</source>
        <translation>Graphs</translation>
    </message>
    <message>
        <source>Paramètres FFT</source>
        <translation>FFT parameters</translation>
    </message>
    <message>
        <source>Echelle log</source>
        <translation>Log scale</translation>
    </message>
    <message>
        <source>Raies</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Fenêtre</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Référentiel</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Limites de l&apos;analyse</source>
        <translation>Analysis limits</translation>
    </message>
    <message>
        <source>Définir le début</source>
        <translation>Set the start</translation>
    </message>
    <message>
        <source>Définir la fin</source>
        <translation>Set the end</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Validate</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Paramètres Histo</source>
        <translation>Histogram parameters</translation>
    </message>
    <message>
        <source>Abs</source>
        <translation>Abs</translation>
    </message>
    <message>
        <source>Moy</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>Abscisses</source>
        <translation>Abscissae</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Temps (s)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>Squelette</source>
        <translation>Skeleton</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>Libellés</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Tableaux d&apos;énergie</source>
        <translation>Energy tables</translation>
    </message>
    <message>
        <source>Avec CG</source>
        <translation>With CG</translation>
    </message>
    <message>
        <source>Graphes CG superposés</source>
        <translation>Superposed CG graphs</translation>
    </message>
    <message>
        <source>Echelle graphe 1:1</source>
        <translation>Graph scale 1:1</translation>
    </message>
    <message>
        <source>FFT</source>
        <translation>FFT</translation>
    </message>
    <message>
        <source>Calculs FFT</source>
        <translation>FFT calculations</translation>
    </message>
    <message>
        <source>Pics</source>
        <translation>Peaks</translation>
    </message>
    <message>
        <source>Pics FFT</source>
        <translation>FFT peaks</translation>
    </message>
    <message>
        <source>Copier dans le presse papier</source>
        <translation>Copy to the clipboard</translation>
    </message>
    <message>
        <source>Enregistrer dans un fichier</source>
        <translation>Save to a file</translation>
    </message>
    <message>
        <source>Bitmap (*.bmp)</source>
        <translation>Bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>Exporter les séries dans Excel</source>
        <translation>Export the series to Excel</translation>
    </message>
    <message>
        <source>Classeur Excel (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>Pleine page</source>
        <translation>Full page</translation>
    </message>
    <message>
        <source>Autre graphe</source>
        <translation>Other graph</translation>
    </message>
    <message>
        <source>Les 2 graphes</source>
        <translation>Both graphs</translation>
    </message>
</context>
<context>
    <name>clinical::TfmInfosFFT</name>
    <message>
        <source>Calculs FFT</source>
        <translation>FFT calculations</translation>
    </message>
</context>
<context>
    <name>clinical::TfmMsgBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>clinical::TfmNotes</name>
    <message>
        <source>Examens antérieurs</source>
        <translation>Previous examinations</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Né(e) le</source>
        <translation>Born on</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>clinical::TfmPath</name>
    <message>
        <source>Pathologies</source>
        <translation>Pathologies</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation>Reference already exists!</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation>Do you really want to delete </translation>
    </message>
</context>
<context>
    <name>clinical::TfmPicsFFT</name>
    <message>
        <source>Pics FFT</source>
        <translation>FFT peaks</translation>
    </message>
</context>
<context>
    <name>clinical::TfmPres</name>
    <message>
        <source>Correspondants</source>
        <translation>Correspondents</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Identification</source>
        <translation>Identification</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>CP</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>Ville</source>
        <translation>Town</translation>
    </message>
    <message>
        <source>Tél.</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Validate</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation>Reference already exists!</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation>Do you really want to delete </translation>
    </message>
</context>
<context>
    <name>clinical::TfmSplash</name>
    <message>
        <source>A propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Posturologie clinique</source>
        <translation>Clinical posturology</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Chargement en cours ... Patientez S.V.P.</source>
        <translation>Loading ... Please wait.</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>practice::ListDialog</name>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>practice::TF_Confirm</name>
    <message>
        <source>Confirmation...</source>
        <translation>Confirmation...</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>practice::TfmCab</name>
    <message>
        <source>Identification du cabinet médical</source>
        <translation>Practice identification</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Tél / Fax</source>
        <translation>Phone / Fax</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Site Web</source>
        <translation>Web site</translation>
    </message>
    <message>
        <source>&amp;Changer Logo</source>
        <translation>&amp;Change logo</translation>
    </message>
    <message>
        <source>&amp;Aucun Logo</source>
        <translation>&amp;No logo</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Ouvrir une image</source>
        <translation>Open a picture</translation>
    </message>
    <message>
        <source>Tout (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)</source>
        <translation>All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)</translation>
    </message>
</context>
<context>
    <name>practice::TfmChangeRef</name>
    <message>
        <source>d&apos;une pathologie</source>
        <translation>of a pathology</translation>
    </message>
    <message>
        <source>La pathologie :</source>
        <translation>The pathology:</translation>
    </message>
    <message>
        <source>est référencé par les patients et les examens suivants :</source>
        <translation>is referenced by the following patients and examinations:</translation>
    </message>
    <message>
        <source>Supprimer la pathologie et en définir une autre pour les examens concernés.</source>
        <translation>Delete the pathology and set another one for the examinations concerned.</translation>
    </message>
    <message>
        <source>Supprimer la pathologie, les examens concernés n&apos;auront plus de pathologie</source>
        <translation>Delete the pathology; the examinations concerned will have no pathology</translation>
    </message>
    <message>
        <source>Choix d&apos;une nouvelle pathologie :</source>
        <translation>Choice of a new pathology:</translation>
    </message>
    <message>
        <source>La pathologie &quot;%1&quot; va être supprimée.</source>
        <translation>The pathology &quot;%1&quot; will be deleted.</translation>
    </message>
    <message>
        <source>Les examens concernés vont être associés à la pathologie &quot;%1&quot;.</source>
        <translation>The examinations concerned will be linked to the pathology &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Les examens concernés n&apos;auront plus de pathologie</source>
        <translation>The examinations concerned will have no pathology</translation>
    </message>
    <message>
        <source>d&apos;un correspondant</source>
        <translation>of a correspondent</translation>
    </message>
    <message>
        <source>Le correspondant :</source>
        <translation>The correspondent:</translation>
    </message>
    <message>
        <source>Supprimer le correspondant et en définir un autre pour les examens concernés.</source>
        <translation>Delete the correspondent and set another one for the examinations concerned.</translation>
    </message>
    <message>
        <source>Supprimer le correspondant, les examens concernés n&apos;auront plus de correspondant.</source>
        <translation>Delete the correspondent; the examinations concerned will have no correspondent.</translation>
    </message>
    <message>
        <source>Choix d&apos;un nouveau correspondant :</source>
        <translation>Choice of a new correspondent:</translation>
    </message>
    <message>
        <source>Le correspondant &quot;%1&quot; va être supprimé.</source>
        <translation>The correspondent &quot;%1&quot; will be deleted.</translation>
    </message>
    <message>
        <source>Les examens concernés vont être associés au correspondant &quot;%1&quot;.</source>
        <translation>The examinations concerned will be linked to the correspondent &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Les examens concernés n&apos;auront plus de correspondant.</source>
        <translation>The examinations concerned will have no correspondent.</translation>
    </message>
    <message>
        <source>d&apos;une profession</source>
        <translation>of a profession</translation>
    </message>
    <message>
        <source>La profession :</source>
        <translation>The profession:</translation>
    </message>
    <message>
        <source>est référencée par les patients :</source>
        <translation>is referenced by the patients:</translation>
    </message>
    <message>
        <source>Supprimer la profession et en définir une autre pour les patients concernés.</source>
        <translation>Delete the profession and set another one for the patients concerned.</translation>
    </message>
    <message>
        <source>Supprimer la profession, les patients concernés n&apos;auront plus de profession.</source>
        <translation>Delete the profession; the patients concerned will have no profession.</translation>
    </message>
    <message>
        <source>Choix d&apos;une nouvelle profession :</source>
        <translation>Choice of a new profession:</translation>
    </message>
    <message>
        <source>La profession &quot;%1&quot; va être supprimée.</source>
        <translation>The profession &quot;%1&quot; will be deleted.</translation>
    </message>
    <message>
        <source>Les patients concernés vont être associés à la profession &quot;%1&quot;.</source>
        <translation>The patients concerned will be linked to the profession &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Les patients concernés n&apos;auront plus de profession.</source>
        <translation>The patients concerned will have no profession.</translation>
    </message>
    <message>
        <source>d&apos;une norme :</source>
        <translation>of a norm:</translation>
    </message>
    <message>
        <source>La norme :</source>
        <translation>The norm:</translation>
    </message>
    <message>
        <source>Supprimer la norme et en définir une autre pour les mesures concernées.</source>
        <translation>Delete the norm and set another one for the measures concerned.</translation>
    </message>
    <message>
        <source>Supprimer la norme, les mesures concernées n&apos;auront plus de norme.</source>
        <translation>Delete the norm; the measures concerned will have no norm.</translation>
    </message>
    <message>
        <source>Choix d&apos;une nouvelle norme :</source>
        <translation>Choice of a new norm:</translation>
    </message>
    <message>
        <source>La norme &quot;%1&quot; va être supprimée.</source>
        <translation>The norm &quot;%1&quot; will be deleted.</translation>
    </message>
    <message>
        <source>Les mesures concernées vont être associées à la norme &quot;%1&quot;.</source>
        <translation>The measures concerned will be linked to the norm &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Les mesures concernées n&apos;auront plus de norme.</source>
        <translation>The measures concerned will have no norm.</translation>
    </message>
    <message>
        <source>Assistant pour la suppression %1</source>
        <translation>Assistant for the deletion %1</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Intitulé</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Options possibles :</source>
        <translation>Possible options:</translation>
    </message>
    <message>
        <source>&lt; &amp;Précédent</source>
        <translation>&lt; &amp;Previous</translation>
    </message>
    <message>
        <source>&amp;Suivant &gt;</source>
        <translation>&amp;Next &gt;</translation>
    </message>
    <message>
        <source>&amp;Terminer</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>&amp;Fermer</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Choisissez une nouvelle référence</source>
        <translation>Choose a new reference</translation>
    </message>
    <message>
        <source>Cliquez sur terminer pour effectuer le changement.</source>
        <translation>Click Finish to make the change.</translation>
    </message>
    <message>
        <source>Echec... </source>
        <translation>Failed... </translation>
    </message>
    <message>
        <source>Opération réussie...</source>
        <translation>Operation successful...</translation>
    </message>
</context>
<context>
    <name>practice::TfmInputBox</name>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>practice::TfmLoad</name>
    <message>
        <source>Nom</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Né(e) le</source>
        <translation>Born on</translation>
    </message>
    <message>
        <source>Chargement</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>&amp;Rechercher</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>N° Dossier</source>
        <translation>File no.</translation>
    </message>
    <message>
        <source>Sexe</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Pointure</source>
        <translation>Shoe size</translation>
    </message>
    <message>
        <source>Taille</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Poids</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Supprimer</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>practice::TfmLogin</name>
    <message>
        <source>Droits d&apos;accès</source>
        <translation>Access rights</translation>
    </message>
    <message>
        <source>Première mise en service : choisissez le mot de passe de l&apos;ADMINISTRATEUR.</source>
        <translation>First start: choose the ADMINISTRATOR&apos;s password.</translation>
    </message>
    <message>
        <source>Utilisateur</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Utilisateur ou mot de passe incorrect !</source>
        <translation>Wrong user or password!</translation>
    </message>
    <message>
        <source>Le mot de passe ne peut être vide !</source>
        <translation>The password cannot be empty!</translation>
    </message>
    <message>
        <source>Les deux mots de passe sont différents !</source>
        <translation>The two passwords differ!</translation>
    </message>
</context>
<context>
    <name>practice::TfmProf</name>
    <message>
        <source>Professions</source>
        <translation>Professions</translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation>Reference already exists!</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation>Do you really want to delete </translation>
    </message>
</context>
<context>
    <name>practice::TfmUser</name>
    <message>
        <source>Utilisateurs</source>
        <translation>Users</translation>
    </message>
    <message>
        <source>Mot de passe</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Référence existante !</source>
        <translation>Reference already exists!</translation>
    </message>
    <message>
        <source>Suppression impossible de l&apos;ADMINISTRATEUR !</source>
        <translation>The ADMINISTRATOR cannot be deleted!</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation>Do you really want to delete </translation>
    </message>
    <message>
        <source>Cette référence est en cours d&apos;utilisation ... Suppression impossible !</source>
        <translation>This reference is in use ... It cannot be deleted!</translation>
    </message>
</context>
<context>
    <name>practice::TtfCnil</name>
    <message>
        <source>Cnil information</source>
        <translation>CNIL notice</translation>
    </message>
    <message>
        <source>Vous allez créer une base de données informatisée de vos patients contenant des informations médicales confidentielles.

La loi n° 78-17 du 6 janvier 1978 relative à l&apos;informatique, aux fichiers et aux libertés s&apos;applique à ce fichier, notamment :
- l&apos;article 26 : toute personne peut s&apos;opposer, pour des raisons légitimes, à ce que des informations nominatives la concernant fassent l&apos;objet d&apos;un traitement ;
- l&apos;article 34 : toute personne justifiant de son identité a le droit d&apos;interroger le responsable du fichier pour savoir s&apos;il détient des informations la concernant et d&apos;en obtenir communication ;
- l&apos;article 40 : lorsque ce droit d&apos;accès porte sur des informations à caractère médical, celles-ci ne peuvent être communiquées à l&apos;intéressé que par l&apos;intermédiaire d&apos;un médecin qu&apos;il désigne à cet effet.

En tant que responsable de ce fichier, il vous appartient de connaître les obligations liées à la conservation des informations relatives à vos patients : informer vos patients, garantir la sécurité et la confidentialité des données, n&apos;en conserver que ce qui est nécessaire au suivi médical et pendant la durée utile, répondre aux demandes d&apos;accès et de rectification.

Ce traitement doit être déclaré à la Commission nationale de l&apos;informatique et des libertés (CNIL) :
Commission nationale de l&apos;informatique et des libertés
3, place de Fontenoy - TSA 80715
75334 PARIS CEDEX 07
Téléphone : 01 53 73 22 22
Télécopie : 01 53 73 22 00
Renseignements : site internet www.cnil.fr (formalités, fiches pratiques) et permanence de renseignement juridique par téléphone.</source>
        <translation>You are about to create a computerised database of your patients holding confidential medical information.

The French law no. 78-17 of 6 January 1978 on data processing, files and liberties applies to this file, in particular:
- article 26: any person may object, for legitimate reasons, to the processing of personal information about them;
- article 34: any person who proves their identity has the right to ask the keeper of the file whether it holds information about them and to obtain it;
- article 40: when this right of access concerns medical information, that information may only be passed on to the person through a physician they designate for that purpose.

As the keeper of this file, it is your duty to know the obligations tied to keeping information about your patients: inform your patients, ensure the security and confidentiality of the data, keep only what the medical follow-up needs and only for as long as it is useful, answer requests for access and correction.

This processing must be declared to the French data-protection commission (CNIL):
Commission nationale de l&apos;informatique et des libertés
3, place de Fontenoy - TSA 80715
75334 PARIS CEDEX 07
Telephone: +33 1 53 73 22 22
Fax: +33 1 53 73 22 00
Information: web site www.cnil.fr (formalities, practical guides) and a legal information line by telephone.</translation>
    </message>
    <message>
        <source>Ne plus afficher ce message</source>
        <translation>Do not show this message again</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>training::ExercisePage</name>
    <message>
        <source>Stabilisation 3D</source>
        <translation>3D stabilisation</translation>
    </message>
    <message>
        <source>Transfert d&apos;appuis 3D</source>
        <translation>3D weight transfer</translation>
    </message>
    <message>
        <source>Stabilisation et Transfert d&apos;appuis 3D</source>
        <translation>3D stabilisation and weight transfer</translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Lancer</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Heure</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Historique de progression</source>
        <translation>Progress history</translation>
    </message>
    <message>
        <source>Aucun patient n&apos;est sélectionné !</source>
        <translation>No patient is selected!</translation>
    </message>
    <message>
        <source>Aucun niveau n&apos;est défini pour cet exercice !</source>
        <translation>No level is defined for this exercise!</translation>
    </message>
    <message>
        <source>Les LIMITES de stabilité du patient sont obligatoires. Merci de renseigner ces champs.</source>
        <translation>The patient&apos;s stability LIMITS are required. Please fill in these fields.</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer cette séquence ?</source>
        <translation>Do you really want to delete this sequence?</translation>
    </message>
    <message>
        <source>Le score n&apos;a pas pu être enregistré :</source>
        <translation>The score could not be stored:</translation>
    </message>
</context>
<context>
    <name>training::LoadGameRecords</name>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Heure</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Exercice</source>
        <translation>Exercise</translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
</context>
<context>
    <name>training::LudoraStart</name>
    <message>
        <source>Veuillez fermer les autres applications Kelvane !</source>
        <translation>Please close the other Kelvane applications!</translation>
    </message>
    <message>
        <source>Attention ! Equora est ouvert : vous ne pourrez pas lancer les exercices dans Ludora.</source>
        <translation>Warning! Equora is open: you will not be able to start exercises in Ludora.</translation>
    </message>
    <message>
        <source>Sauvegarde en cours ... Patientez</source>
        <translation>Backup in progress ... Please wait</translation>
    </message>
</context>
<context>
    <name>training::TfmLudorixMain</name>
    <message>
        <source>Mode édition activé ... Vous devez valider ou annuler !</source>
        <translation>Edit mode on ... You must validate or cancel!</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Last name</translation>
    </message>
    <message>
        <source>Prénom</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Date de naissance</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Lieu de naissance</source>
        <translation>Place of birth</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Code postal</source>
        <translation>Postcode</translation>
    </message>
    <message>
        <source>Tél. professionnel</source>
        <translation>Work phone</translation>
    </message>
    <message>
        <source>Tél. privé</source>
        <translation>Private phone</translation>
    </message>
    <message>
        <source>Pointure</source>
        <translation>Shoe size</translation>
    </message>
    <message>
        <source>Poids (kg)</source>
        <translation>Weight (kg)</translation>
    </message>
    <message>
        <source>Taille (cm)</source>
        <translation>Height (cm)</translation>
    </message>
    <message>
        <source>Avant</source>
        <translation>Forward</translation>
    </message>
    <message>
        <source>Arrière</source>
        <translation>Backward</translation>
    </message>
    <message>
        <source>Gauche</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Droite</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>Fichiers</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Professions</source>
        <translation>Professions</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Utilitaires</source>
        <translation>Utilities</translation>
    </message>
    <message>
        <source>Publipostage</source>
        <translation>Mailing</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Cabinet médical</source>
        <translation>Practice</translation>
    </message>
    <message>
        <source>Droits d&apos;accès</source>
        <translation>Access rights</translation>
    </message>
    <message>
        <source>Langue</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Sommaire</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Rechercher</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>A propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Patient</source>
        <translation>Patient</translation>
    </message>
    <message>
        <source>Evaluation</source>
        <translation>Evaluation</translation>
    </message>
    <message>
        <source>Exercices</source>
        <translation>Exercises</translation>
    </message>
    <message>
        <source>Scénarios</source>
        <translation>Scenarios</translation>
    </message>
    <message>
        <source>Lancer</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Imprimer</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ouvrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Lancer le scénario</source>
        <translation>Start the scenario</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Validate</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Limites de stabilité</source>
        <translation>Limits of stability</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Imprimer la fiche de ce patient</source>
        <translation>Print this patient&apos;s record</translation>
    </message>
    <message>
        <source>Imprimer la liste des patients</source>
        <translation>Print the patient list</translation>
    </message>
    <message>
        <source>N° Dossier</source>
        <translation>File no.</translation>
    </message>
    <message>
        <source>Ville</source>
        <translation>Town</translation>
    </message>
    <message>
        <source>Sexe</source>
        <translation>Sex</translation>
    </message>
    <message>
        <source>Profession</source>
        <translation>Profession</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Plate-forme absente ou défectueuse !</source>
        <translation>Platform missing or faulty!</translation>
    </message>
    <message>
        <source>Erreur DLL Veltra code : </source>
        <translation>Veltra library error code: </translation>
    </message>
    <message>
        <source>Faire descendre le patient de la plate-forme et relancer l&apos;application pour accéder aux acquisitions !</source>
        <translation>Ask the patient to step off the platform and restart the application to use acquisitions!</translation>
    </message>
    <message>
        <source>Voulez-vous supprimer ce patient et les séquences associées ?</source>
        <translation>Delete this patient and the related sessions?</translation>
    </message>
    <message>
        <source>Ajout de la profession</source>
        <translation>Add the profession</translation>
    </message>
    <message>
        <source>Voulez-vous quitter ?</source>
        <translation>Do you want to quit?</translation>
    </message>
</context>
<context>
    <name>training::TfmParam3D</name>
    <message>
        <source>Débutant</source>
        <translation>Beginner</translation>
    </message>
    <message>
        <source>Facile</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Moyen</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Difficile</source>
        <translation>Difficult</translation>
    </message>
    <message>
        <source>Expert</source>
        <translation>Expert</translation>
    </message>
    <message>
        <source>Paramètres 3D</source>
        <translation>3D settings</translation>
    </message>
    <message>
        <source>Niveau de l&apos;Exercice :</source>
        <translation>Exercise level:</translation>
    </message>
    <message>
        <source>Durée (s) :</source>
        <translation>Duration (s):</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Le programme 3D n&apos;a pas pu être lancé :</source>
        <translation>The 3D program could not be started:</translation>
    </message>
</context>
<context>
    <name>training::TfmSplash</name>
    <message>
        <source>A propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Rééducation de l&apos;équilibre</source>
        <translation>Balance training</translation>
    </message>
    <message>
        <source>Chargement en cours ... Patientez S.V.P.</source>
        <translation>Loading ... Please wait</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>training::balls::TfmBallChase</name>
    <message>
        <source>Absolu</source>
        <translation>Absolute</translation>
    </message>
    <message>
        <source>Différentiel</source>
        <translation>Differential</translation>
    </message>
    <message>
        <source>Absolu &amp; Traine</source>
        <translation>Absolute &amp; Trail</translation>
    </message>
    <message>
        <source>Différentiel &amp; Traine</source>
        <translation>Differential &amp; Trail</translation>
    </message>
    <message>
        <source>Cercle</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>1/4 de Cercle Avant</source>
        <translation>Front quarter circle</translation>
    </message>
    <message>
        <source>1/4 de Cercle Arrière</source>
        <translation>Back quarter circle</translation>
    </message>
    <message>
        <source>1/4 de Cercle Gauche</source>
        <translation>Left quarter circle</translation>
    </message>
    <message>
        <source>1/4 de Cercle Droit</source>
        <translation>Right quarter circle</translation>
    </message>
    <message>
        <source>nombre de valeurs incorrect</source>
        <translation>wrong number of values</translation>
    </message>
    <message>
        <source>Valeur %1 : nombre entier attendu</source>
        <translation>Value %1: whole number expected</translation>
    </message>
    <message>
        <source>Valeur %1 : valeur hors limites</source>
        <translation>Value %1: value out of range</translation>
    </message>
    <message>
        <source>Veuillez remplir tous les numéros de balle !</source>
        <translation>Please fill in every ball number!</translation>
    </message>
    <message>
        <source>Valeur %1 : grille illisible</source>
        <translation>Value %1: unreadable grid</translation>
    </message>
    <message>
        <source>Les cibles doivent être numérotées à la suite à partir de 1.</source>
        <translation>The targets must be numbered in sequence from 1.</translation>
    </message>
</context>
<context>
    <name>training::balls::TfmBallParam</name>
    <message>
        <source>Couleur des chiffres</source>
        <translation>Number colour</translation>
    </message>
    <message>
        <source>Mouvement :</source>
        <translation>Movement:</translation>
    </message>
    <message>
        <source>Mire :</source>
        <translation>Cross:</translation>
    </message>
    <message>
        <source>Centré :</source>
        <translation>Centred:</translation>
    </message>
    <message>
        <source>Diagonales :</source>
        <translation>Diagonals:</translation>
    </message>
    <message>
        <source>Son :</source>
        <translation>Sound:</translation>
    </message>
    <message>
        <source>Aléatoire :</source>
        <translation>Random:</translation>
    </message>
    <message>
        <source>Chenille :</source>
        <translation>Trail:</translation>
    </message>
    <message>
        <source>Taille Personnage :</source>
        <translation>Character size:</translation>
    </message>
    <message>
        <source>Vitesse :</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Temporisation (s) :</source>
        <translation>Delay (s):</translation>
    </message>
    <message>
        <source>Taille Balles :</source>
        <translation>Ball size:</translation>
    </message>
    <message>
        <source>%1 valeur incorrecte.</source>
        <translation>%1 incorrect value.</translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation>Please fill in every field!</translation>
    </message>
</context>
<context>
    <name>training::balls::TfmClockParam</name>
    <message>
        <source>Paramètres de Poursuite de Balles</source>
        <translation>Ball Chase settings</translation>
    </message>
    <message>
        <source>Balle %1</source>
        <translation>Ball %1</translation>
    </message>
    <message>
        <source>Numéros des balles :</source>
        <translation>Ball numbers:</translation>
    </message>
    <message>
        <source>Type :</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>Nombre Balles :</source>
        <translation>Number of balls:</translation>
    </message>
    <message>
        <source>Distance :</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <source>Couleur Cible :</source>
        <translation>Target colour:</translation>
    </message>
    <message>
        <source>Couleur Chiffres :</source>
        <translation>Number colour:</translation>
    </message>
    <message>
        <source>Couleur Balles :</source>
        <translation>Ball colour:</translation>
    </message>
    <message>
        <source>Mouvement :</source>
        <translation>Movement:</translation>
    </message>
    <message>
        <source>Mire :</source>
        <translation>Cross:</translation>
    </message>
    <message>
        <source>Centré :</source>
        <translation>Centred:</translation>
    </message>
    <message>
        <source>Diagonales :</source>
        <translation>Diagonals:</translation>
    </message>
    <message>
        <source>Son :</source>
        <translation>Sound:</translation>
    </message>
    <message>
        <source>Aléatoire :</source>
        <translation>Random:</translation>
    </message>
    <message>
        <source>Chenille :</source>
        <translation>Trail:</translation>
    </message>
    <message>
        <source>Taille Personnage :</source>
        <translation>Character size:</translation>
    </message>
    <message>
        <source>Vitesse :</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Taille Balles :</source>
        <translation>Ball size:</translation>
    </message>
</context>
<context>
    <name>training::balls::TfmTargetParam</name>
    <message>
        <source>Paramètres d&apos;Apparition de Balles</source>
        <translation>Appearing Balls settings</translation>
    </message>
    <message>
        <source>Couleur Cibles :</source>
        <translation>Target colour:</translation>
    </message>
    <message>
        <source>Couleur Chiffres :</source>
        <translation>Number colour:</translation>
    </message>
    <message>
        <source>Effacer &amp;dernier</source>
        <translation>Clear &amp;last</translation>
    </message>
    <message>
        <source>&amp;Tout effacer</source>
        <translation>Clear &amp;all</translation>
    </message>
    <message>
        <source>Cibles :</source>
        <translation>Targets:</translation>
    </message>
    <message>
        <source>Mouvement :</source>
        <translation>Movement:</translation>
    </message>
    <message>
        <source>Mire :</source>
        <translation>Cross:</translation>
    </message>
    <message>
        <source>Centré :</source>
        <translation>Centred:</translation>
    </message>
    <message>
        <source>Diagonales :</source>
        <translation>Diagonals:</translation>
    </message>
    <message>
        <source>Son :</source>
        <translation>Sound:</translation>
    </message>
    <message>
        <source>Chenille :</source>
        <translation>Trail:</translation>
    </message>
    <message>
        <source>Taille Personnage :</source>
        <translation>Character size:</translation>
    </message>
    <message>
        <source>Vitesse :</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Temporisation (s) :</source>
        <translation>Delay (s):</translation>
    </message>
    <message>
        <source>Taille Balles :</source>
        <translation>Ball size:</translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation>Please fill in every field!</translation>
    </message>
</context>
<context>
    <name>training::games::GameCatalogue</name>
    <message>
        <source>Ping Pong</source>
        <translation>Ping Pong</translation>
    </message>
    <message>
        <source>Poursuite de Balles</source>
        <translation>Ball Chase</translation>
    </message>
    <message>
        <source>Apparition de Balles</source>
        <translation>Appearing Balls</translation>
    </message>
    <message>
        <source>Surface de poussée</source>
        <translation>Push surface</translation>
    </message>
    <message>
        <source>PacMan</source>
        <translation>PacMan</translation>
    </message>
    <message>
        <source>Stabilisation</source>
        <translation>Stabilisation</translation>
    </message>
    <message>
        <source>Initiation à la marche</source>
        <translation>Walking initiation</translation>
    </message>
    <message>
        <source>Bulle (Haut)</source>
        <translation>Bubble (Up)</translation>
    </message>
    <message>
        <source>Bulle (Droite)</source>
        <translation>Bubble (Right)</translation>
    </message>
    <message>
        <source>Bulle (Bas)</source>
        <translation>Bubble (Down)</translation>
    </message>
    <message>
        <source>Bulle (Gauche)</source>
        <translation>Bubble (Left)</translation>
    </message>
    <message>
        <source>Bulle</source>
        <translation>Bubble</translation>
    </message>
    <message>
        <source>Poursuite</source>
        <translation>Chase</translation>
    </message>
    <message>
        <source>Bataille navale</source>
        <translation>Battleship</translation>
    </message>
    <message>
        <source>Tour du monde</source>
        <translation>Around the world</translation>
    </message>
    <message>
        <source>Lettres</source>
        <translation>Letters</translation>
    </message>
    <message>
        <source>Jeu sonore 2 objets</source>
        <translation>Sound game 2 objects</translation>
    </message>
    <message>
        <source>Jeu sonore haut parleur</source>
        <translation>Sound game loudspeaker</translation>
    </message>
    <message>
        <source>Jeu sonore haut-parleur</source>
        <translation>Sound game loudspeaker</translation>
    </message>
    <message>
        <source>Jeu sonore tortue</source>
        <translation>Sound game turtle</translation>
    </message>
    <message>
        <source>Jeu sonore sans visuel</source>
        <translation>Sound game without display</translation>
    </message>
    <message>
        <source>Slalom urbain</source>
        <translation>Urban slalom</translation>
    </message>
    <message>
        <source>Ski</source>
        <translation>Ski</translation>
    </message>
</context>
<context>
    <name>training::games::LevelText</name>
    <message>
        <source>nombre entier attendu</source>
        <translation>whole number expected</translation>
    </message>
    <message>
        <source>valeur hors limites (%1 à %2)</source>
        <translation>value out of range (%1 to %2)</translation>
    </message>
    <message>
        <source>case à cocher attendue (-1 ou 0)</source>
        <translation>check box expected (-1 or 0)</translation>
    </message>
    <message>
        <source>couleur attendue (0 à 16777215)</source>
        <translation>colour expected (0 to 16777215)</translation>
    </message>
    <message>
        <source>choix hors liste</source>
        <translation>choice not in the list</translation>
    </message>
    <message>
        <source>%1 caractères attendus</source>
        <translation>%1 characters expected</translation>
    </message>
    <message>
        <source>caractère non permis</source>
        <translation>character not allowed</translation>
    </message>
    <message>
        <source>champ inconnu</source>
        <translation>unknown field</translation>
    </message>
    <message>
        <source>Valeur %1 : %2</source>
        <translation>Value %1: %2</translation>
    </message>
    <message>
        <source>Niveau incomplet : %1 valeurs sur %2</source>
        <translation>Incomplete level: %1 values of %2</translation>
    </message>
    <message>
        <source>Niveau mal formé : %1 valeurs au lieu de %2</source>
        <translation>Malformed level: %1 values instead of %2</translation>
    </message>
</context>
<context>
    <name>training::games::TfmColor</name>
    <message>
        <source>Couleurs</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Annuler</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>training::games::TfmGame</name>
    <message>
        <source>Lancer</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>&amp;Quitter</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>Score :</source>
        <translation>Score:</translation>
    </message>
    <message>
        <source>Ce niveau ne peut pas être joué : %1</source>
        <translation>This level cannot be played: %1</translation>
    </message>
    <message>
        <source>Voulez-vous rejouer ?</source>
        <translation>Do you want to play again?</translation>
    </message>
    <message>
        <source>Plate-forme absente ou défectueuse !</source>
        <translation>Platform missing or faulty!</translation>
    </message>
    <message>
        <source>Partie terminée ! Voulez-vous rejouer ?</source>
        <translation>Game over! Do you want to play again?</translation>
    </message>
    <message>
        <source>La partie n&apos;a pas pu être enregistrée : %1</source>
        <translation>The game could not be saved: %1</translation>
    </message>
</context>
<context>
    <name>training::games::TfmGameParam</name>
    <message>
        <source>Paramètres de %1</source>
        <translation>%1 settings</translation>
    </message>
    <message>
        <source>Niveau</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Paramètres</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Niveau :</source>
        <translation>Level:</translation>
    </message>
    <message>
        <source>Personnage :</source>
        <translation>Character:</translation>
    </message>
    <message>
        <source>Nouveau</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Modifier</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>Valider</source>
        <translation>Validate</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Supprimer</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Veuillez remplir tous les champs !</source>
        <translation>Please fill in every field!</translation>
    </message>
    <message>
        <source>Niveau invalide : %1</source>
        <translation>Invalid level: %1</translation>
    </message>
    <message>
        <source>Ce code est déjà utilisé ! Veuillez le modifier.</source>
        <translation>This code is already used! Please change it.</translation>
    </message>
    <message>
        <source>Voulez-vous vraiment supprimer </source>
        <translation>Do you really want to delete </translation>
    </message>
    <message>
        <source>Choix du personnage</source>
        <translation>Choice of the character</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Bitmaps (*.bmp)</translation>
    </message>
    <message>
        <source>Mode édition activé ... Vous devez valider ou annuler !</source>
        <translation>Edit mode on ... You must validate or cancel!</translation>
    </message>
</context>
</TS>
