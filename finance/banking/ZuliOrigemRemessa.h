#pragma once
// The source of a remittance run: selects the office's open receivables for the
// chosen cash account, decides each title's bank number (writing new ones back
// to the receivable) and appends one row per title for the bank's layout.
#include "ZuliRemessaDados.h"

#include <platform/msgtree.h>

#include <QSet>

class TnOrigemRemessa : public zuli::remessa::TnOrigemRem {
 public:
  TnOrigemRemessa() = default;

  void SetMsgExibir(bool v) { FMsgExibir = v; }
  void SetMsgLista(platform::MessageList* lista) { FMsgLista = lista; }
  void AdicionarMsgLista(platform::TnTipoMensagem tipo, const QString& texto);

  void Gerar() override;

  // The numeric next free title number of the cash account (1 when none).
  static qint64 ProximoNossoNumero(int caixaConta);

 private:
  bool VerificarDadosFaltantes(QStringList& linhas);
  std::unique_ptr<platform::Dataset> AbrirConsulta();
  QString ConfirmarReemissao(const platform::Dataset& ds);
  QString AtribuirNossoNumero(const platform::Dataset& ds, const QString& base);
  QString Recalcular(const platform::Dataset& ds, const QString& base, const QString& armazenado);
  QString BaseDoTitulo(const platform::Dataset& ds, qint64 contador);
  void PreencherRegistro(const platform::Dataset& ds, const QString& nossoNumero);
  QVariant NumeroEmUso(const QString& documento);
  void NumeroAtribuido(const QString& documento);

  bool FMsgExibir = false;
  platform::MessageList* FMsgLista = nullptr;
  int FCodigoEscrit = 0;
  int FSeqRegLote = 1;
  int FCodigoBanco = 0;
  int FCarteira = 0;
  bool FFiltrarCliente = false;
  int FCodigoCaixaConta = 0;
  QString FEmissaoBoleto;
  QVariant FConvenio;
  int FResposta = -1;
  qint64 FContador = 0;
  bool FPrimeiroSemNumero = true;
  QSet<QString> FCepsAvisados;
  QSet<QString> FNumerados;  // documents this run gave a number
  // The account's numbers from the run's first new one up, with their titles,
  // read once: each new number is checked here, not by a query per title.
  bool FEmUsoLido = false;
  qint64 FEmUsoDesde = 0;
  QMultiHash<qint64, QPair<int, QString>> FEmUso;
  QHash<QPair<int, QString>, qint64> FNumeroDoTitulo;
};
