#pragma once
// DSF (system 7): ReqEnvioLoteRPS of the WsNFe2 layout, each RPS with its
// SHA-1 Assinatura, written to NFSe/Geradas of the data folder and to the
// batch folder, then sent through the DSF transport found by name; an
// accepted batch keeps its protocol and batch number together and is queried once.
#include <platform/decimal.h>
#include <platform/xml.h>

#include <QDate>
#include <QStringList>

#include "ZuliGerarArqRPSProprio.h"

namespace zuli::rps::dsf {

extern const QString kNsLote;
extern const QString kNsTipos;
extern const QString kSchemaLocation;

QStringList PegarTiposBairro();
// The first district word of the list found in the text and what follows it
// (its leading blank kept); "BAIRRO" and the whole text when none is found.
void ExtrairTipoBairroENomeBairro(const QString& bairro, QString& tipo, QString& nome);
// The federal code as a whole number; nullopt when it is not one.
std::optional<qint64> ExtrairCodigoSIAFI(const QString& codigoFederal);
QString RetirarAcentosEUpperCase(const QString& texto);
QString PegarOperacao(int codigo);
QString PegarTributacao(int codigo);
// The value in cents, zero-filled on the left to the width.
QString FormatarValorAssinatura(const platform::Decimal& valor, int largura);
// The rate in its shortest form, always with a point.
QString AliquotaAtividade(const platform::Decimal& aliquota);

// What the digest of one RPS is made of.
struct PartesAssinatura {
  QString inscricaoMunicipal, serie, numero;
  QDate emissao;
  QString tributacao, situacao, tipoRecolhimento;
  platform::Decimal valor;
  QString codigoAtividade, cpfCnpjTomador;
};
QString TextoAssinatura(const PartesAssinatura& p);
// SHA-1 of the text's single-byte bytes, in lower-case hexadecimal.
QString CalcularHashSHA1(const QString& texto);

// Where the batch files of the program are kept: the "NfsePastaDados"
// setting, else the user's writable data folder; "NFSe/Geradas" below it.
QString PastaGeradas();

}  // namespace zuli::rps::dsf

class TZuliDPGerarArqRPSDSF : public TZuliGerarArqRPSProprio {
  Q_OBJECT
 public:
  void Executar() override;
  void GerarNFSE();

  const QString& PathArquivoGerado() const { return FPathArquivoGerado; }
  // The batch text of the last run (what the file holds, as text).
  const QString& TextoLote() const { return FTextoLote; }

 private:
  void AdicionarRps(platform::XmlNode lote, bool temComplemento);
  void ValidarDadosTomador();

  QString FPathArquivoGerado;
  QString FTextoLote;
  QString FCpfCnpjRemetente, FCodCidade;
  int FQtdRps = 0;
  platform::Decimal FTotal;
  QDateTime FInicio, FFim;
  QString FUltimoMunicipio;
  bool FDeduzirRessarcimentos = false, FSomarDescontos = false;
};
